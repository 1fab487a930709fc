#include "TParametros.h"

#include "TLeitorIni.h"

#include <QCoreApplication>

TParametros::TParametros(const QString& arquivoIni)
    : m_arquivo(arquivoIni)
{
    const TLeitorIni ini = TLeitorIni::doArquivo(arquivoIni);
    const QString banco = QStringLiteral("BANCO_DADOS");
    const QString config = QStringLiteral("CONFIG");
    if (!ini.defeito().isEmpty())
        m_erroDoArquivo = QStringLiteral("O arquivo de configurações %1 não é um arquivo INI válido: %2.\n"
                                         "Corrija-o com seções [BANCO_DADOS] e [CONFIG] e linhas CHAVE=valor.")
                              .arg(arquivoIni, ini.defeito());
    PATH = ini.lerTexto(banco, QStringLiteral("PATH"), PATH);
    CHAVE = ini.lerInteiro(banco, QStringLiteral("CHAVE"), CHAVE);
    NUM_DIAS_ANTES_DATABASE
        = ini.lerInteiro(config, QStringLiteral("NUM_DIAS_ANTES_DATABASE"), NUM_DIAS_ANTES_DATABASE);
    NUM_DIAS_APOS_DATABASE = ini.lerInteiro(config, QStringLiteral("NUM_DIAS_APOS_DATABASE"), NUM_DIAS_APOS_DATABASE);
    TEMPO_ATUALIZACAO = ini.lerInteiro(config, QStringLiteral("TEMPO_ATUALIZACAO"), TEMPO_ATUALIZACAO);
    TEMPO_ATUALIZACAO_CONSULTA
        = ini.lerInteiro(config, QStringLiteral("TEMPO_ATUALIZACAO_CONSULTA"), TEMPO_ATUALIZACAO_CONSULTA);
    GRUPO_MPRIMA = ini.lerTexto(config, QStringLiteral("GRUPO_MPRIMA"), GRUPO_MPRIMA);
    SUBGRUPO_MPRIMA = ini.lerTexto(config, QStringLiteral("SUBGRUPO_MPRIMA"), SUBGRUPO_MPRIMA);
    TIPO_SERVICO = ini.lerTexto(config, QStringLiteral("TIPO_SERVICO"), TIPO_SERVICO);
    TERCEIROS = ini.lerTexto(config, QStringLiteral("TERCEIROS"), TERCEIROS);
    SETORES = ini.lerTexto(config, QStringLiteral("SETORES"), SETORES);
    APENAS_PEDIDOS_AMOSTRA = ini.lerTexto(config, QStringLiteral("APENAS_PEDIDOS_AMOSTRA"), APENAS_PEDIDOS_AMOSTRA);
    verificar(ini);
}

void TParametros::verificar(const TLeitorIni& ini)
{
    const struct
    {
        const char* secao;
        const char* chave;
        int valor;
    } inteiros[] = {
        { "BANCO_DADOS", "CHAVE", CHAVE },
        { "CONFIG", "NUM_DIAS_ANTES_DATABASE", NUM_DIAS_ANTES_DATABASE },
        { "CONFIG", "NUM_DIAS_APOS_DATABASE", NUM_DIAS_APOS_DATABASE },
        { "CONFIG", "TEMPO_ATUALIZACAO", TEMPO_ATUALIZACAO },
        { "CONFIG", "TEMPO_ATUALIZACAO_CONSULTA", TEMPO_ATUALIZACAO_CONSULTA },
    };
    for (const auto& i : inteiros) {
        const auto texto = ini.ler(QLatin1String(i.secao), QLatin1String(i.chave));
        if (texto && !TLeitorIni::inteiroDoTexto(*texto))
            m_avisos << QStringLiteral("%1=%2 em [%3] não é um número inteiro: usando %4. Corrija o arquivo %5.")
                            .arg(QLatin1String(i.chave), texto->left(40), QLatin1String(i.secao))
                            .arg(i.valor)
                            .arg(m_arquivo);
    }
    const struct
    {
        const char* chave;
        int valor;
    } intervalos[]
        = { { "TEMPO_ATUALIZACAO", TEMPO_ATUALIZACAO }, { "TEMPO_ATUALIZACAO_CONSULTA", TEMPO_ATUALIZACAO_CONSULTA } };
    for (const auto& i : intervalos) {
        if (i.valor < 0)
            m_avisos << QStringLiteral(
                "%1=%2 é negativo: usando 0 (sem repetição). Use de 0 a %3 segundos no arquivo %4.")
                            .arg(QLatin1String(i.chave))
                            .arg(i.valor)
                            .arg(segundosMaximos)
                            .arg(m_arquivo);
        else if (i.valor > segundosMaximos)
            m_avisos << QStringLiteral(
                "%1=%2 passa de 24 dias: usando %3 segundos. Use de 0 a %3 segundos no arquivo %4.")
                            .arg(QLatin1String(i.chave))
                            .arg(i.valor)
                            .arg(segundosMaximos)
                            .arg(m_arquivo);
    }
}

QString TParametros::arquivoPadrao()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Varquelin.ini");
}

TDataHora TParametros::SomarDiasUteis(int dias, bool avancar, TDataHora data)
{
    if (dias <= 0)
        return data;
    // Any seven days in a row hold five business days: jump whole weeks, keep at least one step.
    const int semanas = (dias - 1) / 5;
    data = data.somarDias(qint64(7) * semanas * (avancar ? 1 : -1));
    int contados = 5 * semanas;
    while (contados < dias) {
        data = data.somarDias(avancar ? 1 : -1);
        if (data.diaUtil())
            ++contados;
    }
    return data;
}

TDataHora TParametros::DataInicial(TDataHora base) const
{
    return SomarDiasUteis(NUM_DIAS_ANTES_DATABASE, false, base);
}

TDataHora TParametros::DataFinal(TDataHora base) const
{
    return SomarDiasUteis(NUM_DIAS_APOS_DATABASE, true, base);
}
