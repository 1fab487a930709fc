/*
 * Creates a Firebird database file in a temporary folder and fills it in two stages. First isql-fb
 * creates the file and loads the schema and the scripts; then a connection through the program's
 * own layer runs the adjustments and the rows. Statements written for our schema pass through the
 * line-based translation on the way, while the adjustments run as given. The built database can be
 * emptied and filled again through the same connection, keeping its adjusted columns.
 */
#include "TBancoDaComparacao.h"

#include "TBancoDeTeste.h"
#include "core/TErro.h"
#include "engine/TParametrosConexao.h"
#include "firebird/TTransacaoFb.h"

#include <QFile>

namespace Referencia {

namespace {
// The test database's own helpers read the schema from the environment: a case built for another schema
// would be given the wrong tables.
void exigirEsquemaDoTeste(TEsquemaGerado esquema)
{
    if (esquema != EsquemaDoTeste())
        throw TErro(QStringLiteral("o banco da comparação só é feito no esquema do teste (VARQUELIN_TEST_ESQUEMA)"));
}
} // namespace

TEsquemaGerado EsquemaDoTeste()
{
    return TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::OutraFabrica ? TEsquemaGerado::OutraFabrica
                                                                            : TEsquemaGerado::Nosso;
}

QStringList Traduzir(TEsquemaGerado esquema, const QStringList& comandos)
{
    // Checked before the shortcut below, so a mismatched schema throws even for an empty list.
    exigirEsquemaDoTeste(esquema);
    if (esquema == TEsquemaGerado::Nosso || comandos.isEmpty())
        return comandos;
    // Two commands A and B go in as "A\nB\n" and split into A, B and an empty piece; only that
    // last piece is dropped, so a script's own blank last line survives.
    QStringList traduzidos = TBancoDeTeste::Traduzir(comandos.join(u'\n') + u'\n').split(u'\n');
    if (!traduzidos.isEmpty() && traduzidos.back().isEmpty())
        traduzidos.removeLast();
    // Callers run one element as one statement, so a command with a line break inside, which would
    // come back as two, is refused here.
    if (traduzidos.size() != comandos.size())
        throw TErro(QStringLiteral("a tradução mudou o número de comandos"));
    return traduzidos;
}

TBancoDaComparacao::TBancoDaComparacao(TEsquemaGerado esquema, const QString& conjunto, const QStringList& ajustes,
    const QStringList& comandos, const QStringList& scripts)
    : m_esquema(esquema)
    , m_arquivo(m_pasta.filePath(QStringLiteral("teste.fdb")))
{
    exigirEsquemaDoTeste(esquema);
    TBancoDeTeste::Rodar(QStringLiteral("isql-fb"),
        { QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA") },
        QStringLiteral("SET SQL DIALECT 3; CREATE DATABASE '%1' PAGE_SIZE 8192 DEFAULT CHARACTER SET %2;\n")
            .arg(m_arquivo, conjunto)
            .toUtf8());
    // A NONE database is kept by programs that attach with no set, so its procedures' literals are NONE too.
    const QString conjuntoDoEsquema = conjunto.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("NONE")
        : QStringLiteral("UTF8");
    QByteArray texto = TBancoDeTeste::textoEsquema() + "\nCOMMIT;\n";
    for (const QString& script : scripts) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly))
            throw TErro(QStringLiteral("não foi possível ler %1").arg(script));
        const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
        texto += Traduzir(esquema, linhas).join(u'\n').toUtf8() + "\nCOMMIT;\n";
    }
    TBancoDeTeste::Rodar(QStringLiteral("isql-fb"),
        { QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), conjuntoDoEsquema,
            QStringLiteral("-user"), QStringLiteral("SYSDBA"), m_arquivo },
        texto);
    TBancoDeTeste::carregarCliente();
    TParametrosConexao p;
    p.banco = m_arquivo;
    m_conexao = p.abrir();
    // One transaction each, since Firebird puts a schema change into effect at commit: a table
    // dropped by one adjustment is made again by the next.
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
    // Emptying and filling share one transaction, so no other sees the tables empty in between.
    // The DELETE commands already carry this schema's names and skip the translation.
    TTransacaoFb t = m_conexao->iniciarEscrita();
    for (const QString& c : ComandosEsvaziar(m_esquema) + Traduzir(m_esquema, comandos))
        m_conexao->executar(t, c);
    t.commit();
}

} // namespace Referencia
