#include "TBancoDaComparacao.h"

#include "TBancoDeTeste.h"
#include "core/TErro.h"
#include "engine/TParametrosConexao.h"
#include "firebird/TTransacaoFb.h"

#include <QFile>
#include <QProcess>

namespace Referencia {

namespace {
QString rodar(const QString& programa, const QStringList& argumentos, const QByteArray& entrada)
{
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // isql drops accented letters from its input under a C/POSIX locale.
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    if (!p.waitForStarted())
        throw TErro(QStringLiteral("não foi possível executar %1").arg(programa));
    p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(120'000);
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || erros.contains(QLatin1String("failed")))
        throw TErro(QStringLiteral("%1 falhou:\n%2%3").arg(programa, saida, erros));
    return saida;
}

QString arquivoDoEsquema(TEsquemaGerado esquema)
{
    return TBancoDeTeste::pastaFontes()
        + (esquema == TEsquemaGerado::Nosso ? QStringLiteral("/db/schema.sql")
                                            : QStringLiteral("/db/outra-fabrica.sql"));
}
} // namespace

TEsquemaGerado EsquemaDoTeste()
{
    return TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::OutraFabrica ? TEsquemaGerado::OutraFabrica
                                                                            : TEsquemaGerado::Nosso;
}

QStringList Traduzir(TEsquemaGerado esquema, const QStringList& comandos)
{
    if (esquema == TEsquemaGerado::Nosso || comandos.isEmpty())
        return comandos;
    const QString saida = rodar(QStringLiteral("sed"),
        { QStringLiteral("-f"), TBancoDeTeste::pastaFontes() + QStringLiteral("/db/outra-fabrica.sed") },
        (comandos.join(u'\n') + u'\n').toUtf8());
    QStringList traduzidos = saida.split(u'\n');
    if (!traduzidos.isEmpty() && traduzidos.back().isEmpty())
        traduzidos.removeLast();
    if (traduzidos.size() != comandos.size())
        throw TErro(QStringLiteral("a tradução mudou o número de comandos"));
    return traduzidos;
}

TBancoDaComparacao::TBancoDaComparacao(TEsquemaGerado esquema, const QString& conjunto, const QStringList& ajustes,
    const QStringList& comandos, const QStringList& scripts)
    : m_esquema(esquema)
    , m_arquivo(m_pasta.filePath(QStringLiteral("teste.fdb")))
{
    rodar(QStringLiteral("isql-fb"), { QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA") },
        QStringLiteral("SET SQL DIALECT 3; CREATE DATABASE '%1' PAGE_SIZE 8192 DEFAULT CHARACTER SET %2;\n")
            .arg(m_arquivo, conjunto)
            .toUtf8());
    QFile arquivo(arquivoDoEsquema(esquema));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw TErro(QStringLiteral("não foi possível ler %1").arg(arquivo.fileName()));
    // A NONE database is kept by programs that attach with no set, so its procedures' literals are NONE too.
    const QString conjuntoDoEsquema = conjunto.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("NONE")
        : QStringLiteral("UTF8");
    QByteArray texto = arquivo.readAll() + "\nCOMMIT;\n";
    for (const QString& script : scripts) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly))
            throw TErro(QStringLiteral("não foi possível ler %1").arg(script));
        const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
        texto += Traduzir(esquema, linhas).join(u'\n').toUtf8() + "\nCOMMIT;\n";
    }
    rodar(QStringLiteral("isql-fb"),
        { QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), conjuntoDoEsquema,
            QStringLiteral("-user"), QStringLiteral("SYSDBA"), m_arquivo },
        texto);
    TBancoDeTeste::carregarCliente();
    TParametrosConexao p;
    p.banco = m_arquivo;
    m_conexao = p.abrir();
    for (const QString& ajuste : ajustes) {
        TTransacaoFb t = m_conexao->iniciarEscrita();
        m_conexao->executar(t, ajuste);
        t.commit();
    }
    TTransacaoFb t = m_conexao->iniciarEscrita();
    for (const QString& c : Traduzir(esquema, comandos))
        m_conexao->executar(t, c);
    t.commit();
}

void TBancoDaComparacao::preencher(const QStringList& comandos)
{
    TTransacaoFb t = m_conexao->iniciarEscrita();
    for (const QString& c : ComandosEsvaziar(m_esquema) + Traduzir(m_esquema, comandos))
        m_conexao->executar(t, c);
    t.commit();
}

} // namespace Referencia
