#include "TParametros.h"

#include "LerArquivoComum.h"
#include "TLeitorIni.h"
#include "TListaItens.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

TParametros::TParametros(const QString& arquivoIni)
    : m_arquivo(arquivoIni)
{
    const TLeitorIni ini = lerArquivo();
    const QString banco = QStringLiteral("BANCO_DADOS");
    const QString config = QStringLiteral("CONFIG");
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
    SETORES = lerLista(ini, config, QStringLiteral("SETORES"), SETORES);
    APENAS_PEDIDOS_AMOSTRA = ini.lerTexto(config, QStringLiteral("APENAS_PEDIDOS_AMOSTRA"), APENAS_PEDIDOS_AMOSTRA);
    WEB = TConfiguracaoWeb::ler(ini, m_arquivo);
    verificar(ini);
    lerTela(ini);
    lerConsulta(ini);
}

TLeitorIni TParametros::lerArquivo()
{
    const QString correcao = QStringLiteral("Corrija-o com seções [BANCO_DADOS] e [CONFIG] e linhas CHAVE=valor.");
    if (!QFileInfo::exists(m_arquivo)) {
        m_erroDoArquivo = QStringLiteral("O arquivo de configurações %1 não existe.\n"
                                         "Crie-o, ou indique o arquivo certo com --config.")
                              .arg(m_arquivo);
        return {};
    }
    QByteArray conteudo;
    if (const auto erro = LerArquivoComum(m_arquivo, TLeitorIni::tamanhoMaximoArquivo, conteudo)) {
        m_erroDoArquivo = QStringLiteral("O arquivo de configurações %1 não pode ser lido: %2.").arg(m_arquivo, *erro);
        return {};
    }
    TLeitorIni ini(conteudo);
    if (!ini.defeito().isEmpty())
        m_erroDoArquivo = QStringLiteral("O arquivo de configurações %1 não é um arquivo INI válido: %2.\n")
                              .arg(m_arquivo, ini.defeito())
            + correcao;
    else if (!ini.temSecao(QStringLiteral("BANCO_DADOS")) && !ini.temSecao(QStringLiteral("CONFIG")))
        m_erroDoArquivo = QStringLiteral("O arquivo de configurações %1 não é um arquivo INI válido: não tem a "
                                         "seção [BANCO_DADOS] nem a seção [CONFIG].\n")
                              .arg(m_arquivo)
            + correcao;
    return ini;
}

void TParametros::verificar(const TLeitorIni& ini)
{
    if (!ini.linhasIgnoradas().isEmpty()) {
        const QStringList exemplos = ini.linhasIgnoradas().mid(0, 3);
        m_avisos << QStringLiteral("O arquivo %1 tem %2 linha(s) que não são seção [NOME] nem CHAVE=valor e foram "
                                   "ignoradas: %3%4. Apague-as ou comece-as com ';'.")
                        .arg(m_arquivo)
                        .arg(ini.linhasIgnoradas().size())
                        .arg(exemplos.join(QStringLiteral(", ")),
                            ini.linhasIgnoradas().size() > exemplos.size() ? QStringLiteral(", ...") : QString());
    }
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
    limitarDias("NUM_DIAS_ANTES_DATABASE", NUM_DIAS_ANTES_DATABASE);
    limitarDias("NUM_DIAS_APOS_DATABASE", NUM_DIAS_APOS_DATABASE);
    if (TListaItens::TemItensVaziosEntreItens(SETORES))
        m_avisos << QStringLiteral("SETORES=%1 tem itens vazios (vírgulas seguidas ou no fim), que foram ignorados. "
                                   "Corrija o arquivo %2.")
                        .arg(SETORES.left(80), m_arquivo);
}

QString TParametros::lerLista(const TLeitorIni& ini, const QString& secao, const QString& chave, const QString& padrao)
{
    const std::optional<QString> lista = ini.lerSemCorte(secao, chave);
    if (!lista)
        return padrao;
    if (lista->size() <= TLeitorIni::tamanhoMaximoValor)
        return *lista;
    // Cut where the value's limit falls, a code would be read as a shorter one ("0408" as "04", another
    // sector): the list ends at the last item that fits whole instead.
    const QString cortada = TListaItens::CortarNoFimDeItem(*lista, TLeitorIni::tamanhoMaximoValor);
    const QStringList lidos = TListaItens::Itens(cortada);
    const QStringList todos = TListaItens::Itens(*lista);
    const QString ultimo = lidos.isEmpty() ? QString() : lidos.last();
    const QString primeiroIgnorado = todos.value(lidos.size());
    m_avisos << QStringLiteral("%1 em [%2] tem %3 caracteres, mais que os %4 que um valor pode ter: a lista foi lida "
                               "até o item \"%5\" (%6 de %7 itens) e o resto, a partir de \"%8\", foi ignorado. "
                               "Encurte a lista no arquivo %9.")
                    .arg(chave, secao, QString::number(lista->size()), QString::number(TLeitorIni::tamanhoMaximoValor),
                        ultimo.left(40), QString::number(lidos.size()), QString::number(todos.size()),
                        primeiroIgnorado.left(40), m_arquivo);
    return cortada;
}

void TParametros::limitarDias(const char* chave, int& dias)
{
    const int limitado = std::clamp(dias, 0, diasMaximos);
    if (limitado == dias)
        return;
    m_avisos << QStringLiteral("%1=%2 está fora de 0 a %3 dias úteis: usando %4. Corrija o arquivo %5.")
                    .arg(QLatin1String(chave))
                    .arg(dias)
                    .arg(diasMaximos)
                    .arg(limitado)
                    .arg(m_arquivo);
    dias = limitado;
}

void TParametros::lerTela(const TLeitorIni& ini)
{
    const QString config = QStringLiteral("CONFIG");
    const struct
    {
        const char* chave;
        int& valor;
    } minutos[] = { { "MINUTOS_PAUSA", MINUTOS_PAUSA }, { "MINUTOS_DESLOCAMENTO", MINUTOS_DESLOCAMENTO } };
    for (const auto& m : minutos) {
        const int padrao = m.valor;
        m.valor = ini.lerInteiro(config, QLatin1String(m.chave), padrao);
        const auto texto = ini.ler(config, QLatin1String(m.chave));
        if (texto && !TLeitorIni::inteiroDoTexto(*texto))
            m_avisos << QStringLiteral("%1=%2 em [CONFIG] não é um número inteiro: usando %3. Corrija o arquivo %4.")
                            .arg(QLatin1String(m.chave), texto->left(40))
                            .arg(padrao)
                            .arg(m_arquivo);
        limitarMinutos(m.chave, m.valor, padrao);
    }
    const QString resumo = ini.lerTexto(config, QStringLiteral("RESUMO"), QStringLiteral("N")).trimmed();
    RESUMO = resumo.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    if (!RESUMO && !resumo.isEmpty() && resumo.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0)
        m_avisos << QStringLiteral("RESUMO=%1 não é S nem N: usando N (sem página de resumo). Corrija o arquivo %2.")
                        .arg(resumo.left(40), m_arquivo);
    const QString horario = ini.lerTexto(config, QStringLiteral("HORARIO"), QString()).trimmed();
    HORARIO = TFaixaHorario::ler(horario);
    if (!HORARIO && !horario.isEmpty())
        m_avisos << QStringLiteral("HORARIO=%1 não é um horário como 06:00-22:00: a tela fica sempre ligada. "
                                   "Corrija o arquivo %2.")
                        .arg(horario.left(40), m_arquivo);
}

void TParametros::lerConsulta(const TLeitorIni& ini)
{
    const QString consulta = ini.lerTexto(QStringLiteral("CONFIG"), QStringLiteral("CONSULTA"), QString()).trimmed();
    CONSULTA_RAPIDA = consulta.compare(QLatin1String("RAPIDA"), Qt::CaseInsensitive) == 0
        || consulta.compare(QStringLiteral("RÁPIDA"), Qt::CaseInsensitive) == 0;
    if (!CONSULTA_RAPIDA && !consulta.isEmpty() && consulta.compare(QLatin1String("PADRAO"), Qt::CaseInsensitive) != 0
        && consulta.compare(QStringLiteral("PADRÃO"), Qt::CaseInsensitive) != 0)
        m_avisos << QStringLiteral("CONSULTA=%1 não é PADRAO nem RAPIDA: usando PADRAO (o comando das regras). "
                                   "Corrija o arquivo %2.")
                        .arg(consulta.left(40), m_arquivo);
}

void TParametros::limitarMinutos(const char* chave, int& minutos, int padrao)
{
    // A negative value would be read as "never" by no one: the default is the safe reading.
    const int limitado = minutos < 0 ? padrao : std::min(minutos, minutosMaximos);
    if (limitado == minutos)
        return;
    m_avisos << QStringLiteral("%1=%2 está fora de 0 a %3 minutos: usando %4. Corrija o arquivo %5.")
                    .arg(QLatin1String(chave))
                    .arg(minutos)
                    .arg(minutosMaximos)
                    .arg(limitado)
                    .arg(m_arquivo);
    minutos = limitado;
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
