#include "ParesDeTeste.h"
#include "TBancoDeTeste.h"
#include "engine/TBuscasEmLote.h"
#include "engine/TComandosDistribuicao.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TTransacaoFb.h"

#include <QtTest>

using ParesDeTeste::pares;

namespace {
// One order item of program `codigo` (an SQL expression) with `pares` pairs in one size.
QString item(int item, const QString& codigo, const QString& pares)
{
    return QStringLiteral("INSERT INTO ITENSPV VALUES (100, %1, %2, 'F%1', 'P1', 'A');\n"
                          "INSERT INTO ITENSPVGRADE VALUES (100, %1, 34, %3);\n")
        .arg(item)
        .arg(codigo, pares);
}

const QString nl = QStringLiteral("N\nL");
const QString cr = QStringLiteral("C\rR");
const QString foraDoBmp = QStringLiteral("\U0001F600") + QStringLiteral("1");
} // namespace

/// Program totals read in blocks: codes are data, so any character the column holds comes back with its
/// own total, and a total keeps the decimal places of the quantities.
class tst_TotaisProg : public QObject
{
    Q_OBJECT

private slots:
    void listaComOTamanhoDeCadaCodigo_data();
    void listaComOTamanhoDeCadaCodigo();
    void qualquerCodigoTemOSeuTotal_data();
    void qualquerCodigoTemOSeuTotal();
    void codigosIguaisNaCollationDaColuna();
    void listasCheiasSeguemNaOutraENoBlocoSeguinte_data();
    void listasCheiasSeguemNaOutraENoBlocoSeguinte();
    void totalNaEscalaDaColuna_data();
    void totalNaEscalaDaColuna();
    void totaisPelaJanelaDasSaidas_data();
    void totaisPelaJanelaDasSaidas();
    void janelaComCollationQueIgualaCodigos();
};

void tst_TotaisProg::listaComOTamanhoDeCadaCodigo_data()
{
    QTest::addColumn<QStringList>("programas");
    QTest::addColumn<QString>("lista");
    QTest::newRow("plain") << QStringList { "PG1", "PG22" } << "3:PG14:PG22";
    QTest::newRow("blank codes") << QStringList { "", "A", "" } << "0:1:A0:";
    QTest::newRow("line ends and colons") << QStringList { nl, "1:2" } << "3:N\nL3:1:2";
    // Characters, not UTF-16 units: the server's CHAR_LENGTH and SUBSTRING count them so.
    QTest::newRow("outside the BMP") << QStringList { foraDoBmp } << QStringLiteral("2:") + foraDoBmp;
}

void tst_TotaisProg::listaComOTamanhoDeCadaCodigo()
{
    QFETCH(QStringList, programas);
    QFETCH(QString, lista);
    QCOMPARE(TComandosDistribuicao::ListaDeProgramas(programas), lista);
}

void tst_TotaisProg::qualquerCodigoTemOSeuTotal_data()
{
    QTest::addColumn<int>("programasPorLote");
    QTest::addColumn<bool>("indiceDoPrograma");
    QTest::newRow("one block") << 100 << true;
    QTest::newRow("blocks of 3") << 3 << true;
    QTest::newRow("one program a block") << 1 << true;
    // Without an index on ITENSPV.PROG_IT the first block answers for every program in one grouped pass.
    QTest::newRow("no index, one block") << 100 << false;
    QTest::newRow("no index, blocks of 3") << 3 << false;
}

void tst_TotaisProg::qualquerCodigoTemOSeuTotal()
{
    QFETCH(int, programasPorLote);
    QFETCH(bool, indiceDoPrograma);
    // Our schema has an index on the program, the other factory's none.
    const bool nosso = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso;
    QString indice;
    if (nosso && !indiceDoPrograma)
        indice = QStringLiteral("DROP INDEX IX_ITENSPV_PROG;\n");
    else if (!nosso && indiceDoPrograma)
        indice = QStringLiteral("CREATE INDEX IX_TESTE_PROG ON ITENSPV (PROG_IT);\n");
    // "N" and "L" have totals of their own: a list split at line feeds would give theirs to "N\nL".
    const QString sql = indice + item(1, QStringLiteral("'N' || ASCII_CHAR(10) || 'L'"), QStringLiteral("11"))
        + item(2, QStringLiteral("'N'"), QStringLiteral("3")) + item(3, QStringLiteral("'L'"), QStringLiteral("4"))
        + item(4, QStringLiteral("'C' || ASCII_CHAR(13) || 'R'"), QStringLiteral("5"))
        + item(5,
            QStringLiteral("'\U0001F600"
                           "1'"),
            QStringLiteral("6"))
        + item(6, QStringLiteral("''"), QStringLiteral("7")) + item(7, QStringLiteral("'A''B'"), QStringLiteral("8"))
        + item(8, QStringLiteral("'1:X'"), QStringLiteral("9")) + item(9, QStringLiteral("'  '"), QStringLiteral("2"))
        + QStringLiteral("INSERT INTO PEDVENDA VALUES (100, 'NO', '2026-12-01', 'Cliente');\n");
    const auto banco = TBancoDeTeste::comConjunto(QStringLiteral("UTF8"), sql);
    auto conexao = banco->abrir();
    TBuscasEmLote buscas(*conexao, 100, programasPorLote);
    TTransacaoFb transacao = conexao->iniciarLeitura();
    const QStringList programas { nl, QStringLiteral("N"), QStringLiteral("L"), cr, foraDoBmp, QString(),
        QStringLiteral("A'B"), QStringLiteral("1:X"), QStringLiteral("SEM"), nl };
    const std::map<QString, TPares> totais = buscas.TotaisProg(transacao, conexao->codificacaoBanco(), 0, programas);
    transacao.commit();
    // The blank code matches both blank rows: trailing blanks do not count in Firebird's comparison.
    const std::map<QString, TPares> esperado { { nl, 11 }, { QStringLiteral("N"), 3 }, { QStringLiteral("L"), 4 },
        { cr, 5 }, { foraDoBmp, 6 }, { QString(), 9 }, { QStringLiteral("A'B"), 8 }, { QStringLiteral("1:X"), 9 },
        { QStringLiteral("SEM"), 0 } };
    QCOMPARE(totais.size(), esperado.size());
    for (const auto& [programa, total] : esperado)
        QVERIFY2(totais.at(programa) == total, qPrintable(programa.toUtf8().toPercentEncoding()));
}

void tst_TotaisProg::codigosIguaisNaCollationDaColuna()
{
    // A collation that ignores case: the lookup's "=" finds both "ab" and "AB" for either code, and a grouped
    // pass would give one of them both totals and the other 0. Without an index the lookups still run.
    const QString sql
        = QStringLiteral("DROP TABLE ITENSPV;\n"
                         "CREATE TABLE ITENSPV (PEDIDO_IT INTEGER NOT NULL, ITEM_IT SMALLINT NOT NULL, "
                         "PROG_IT VARCHAR(12) COLLATE UNICODE_CI, FICHA_IT VARCHAR(10), PROD_IT VARCHAR(8), "
                         "PADRON_IT VARCHAR(10));\n")
        + item(1, QStringLiteral("'ab'"), QStringLiteral("3")) + item(2, QStringLiteral("'AB'"), QStringLiteral("4"));
    const auto banco = TBancoDeTeste::comConjunto(QStringLiteral("UTF8"), sql);
    auto conexao = banco->abrir();
    TBuscasEmLote buscas(*conexao, 100, 100);
    TTransacaoFb transacao = conexao->iniciarLeitura();
    const std::map<QString, TPares> totais
        = buscas.TotaisProg(transacao, conexao->codificacaoBanco(), 0, { QStringLiteral("ab"), QStringLiteral("AB") });
    transacao.commit();
    QCOMPARE(totais.at(QStringLiteral("ab")), TPares(7));
    QCOMPARE(totais.at(QStringLiteral("AB")), TPares(7));
}

void tst_TotaisProg::listasCheiasSeguemNaOutraENoBlocoSeguinte_data()
{
    QTest::addColumn<int>("programasPorLote");
    QTest::addColumn<int>("blocos");
    // In UTF8 a list holds 32,765 / 4 = 8,191 characters: 1,170 codes of "5:" and 5 characters. 5,000 codes
    // fill four lists and part of a fifth.
    constexpr int porLista = 1170;
    constexpr int listas = TComandosDistribuicao::listasPorBloco;
    QTest::newRow("cut by the lists") << 100000 << (5000 + porLista * listas - 1) / (porLista * listas);
    // 1,000 codes a block: every block in one list.
    QTest::newRow("cut by the count") << 1000 << 5;
}

void tst_TotaisProg::listasCheiasSeguemNaOutraENoBlocoSeguinte()
{
    QFETCH(int, programasPorLote);
    QFETCH(int, blocos);
    // Codes with totals at both ends of each list and of each block: one position off gives a total to its
    // neighbour.
    std::map<int, int> comTotal { { 0, 3 }, { 999, 4 }, { 1000, 5 }, { 4999, 6 } };
    for (int fim = 1170; fim < 5000; fim += 1170) {
        comTotal.emplace(fim - 1, fim / 100);
        comTotal.emplace(fim, fim / 100 + 1);
    }
    QString sql = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso
        ? QString()
        : QStringLiteral("CREATE INDEX IX_TESTE_PROG ON ITENSPV (PROG_IT);\n");
    int n = 0;
    for (const auto& [posicao, pares] : comTotal)
        sql += item(++n, QStringLiteral("'X%1'").arg(posicao, 4, 10, QLatin1Char('0')), QString::number(pares));
    sql += QStringLiteral("INSERT INTO PEDVENDA VALUES (100, 'NO', '2026-12-01', 'Cliente');\n");
    const auto banco = TBancoDeTeste::comConjunto(QStringLiteral("UTF8"), sql);
    auto conexao = banco->abrir();
    TBuscasEmLote buscas(*conexao, 100, programasPorLote);
    QStringList programas;
    for (int i = 0; i < 5000; ++i)
        programas << QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
    TTransacaoFb transacao = conexao->iniciarLeitura();
    const int antes = conexao->comandos();
    const std::map<QString, TPares> totais = buscas.TotaisProg(transacao, conexao->codificacaoBanco(), 0, programas);
    QCOMPARE(conexao->comandos() - antes, blocos);
    transacao.commit();
    QCOMPARE(totais.size(), size_t(5000));
    for (int i = 0; i < 5000; ++i) {
        const auto esperado = comTotal.find(i);
        QCOMPARE(totais.at(programas[i]), esperado == comTotal.end() ? TPares() : TPares(esperado->second));
    }
}

void tst_TotaisProg::totalNaEscalaDaColuna_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("casas");
    QTest::newRow("NUMERIC(15,3)") << "NUMERIC(15,3)" << 3;
    QTest::newRow("DECIMAL(18,4)") << "DECIMAL(18,4)" << 4;
    QTest::newRow("DOUBLE PRECISION") << "DOUBLE PRECISION" << -1;
}

void tst_TotaisProg::totalNaEscalaDaColuna()
{
    QFETCH(QString, tipo);
    QFETCH(int, casas);
    TBancoDeTeste banco(QStringLiteral("DROP TABLE ITENSPVGRADE;\n"
                                       "CREATE TABLE ITENSPVGRADE (PEDIDO_IT INTEGER, ITEM_IT SMALLINT, "
                                       "TAMANHO_IT SMALLINT, QTPED_IT %1);\nCOMMIT;\n")
                            .arg(tipo)
        + item(1, QStringLiteral("'PG1'"), QStringLiteral("0.15"))
        + item(2, QStringLiteral("'PG1'"), QStringLiteral("1.15"))
        + item(3, QStringLiteral("'PG1'"), QStringLiteral("0.2"))
        + item(4, QStringLiteral("'PG2'"), QStringLiteral("65.005")));
    auto conexao = banco.abrir();
    TBuscasEmLote buscas(*conexao, 100, 100);
    TTransacaoFb transacao = conexao->iniciarLeitura();
    const std::map<QString, TPares> totais = buscas.TotaisProg(
        transacao, conexao->codificacaoBanco(), casas, { QStringLiteral("PG1"), QStringLiteral("PG2") });
    transacao.commit();
    QCOMPARE(totais.at(QStringLiteral("PG1")), pares("1.5"));
    QCOMPARE(totais.at(QStringLiteral("PG2")), pares("65.005"));
    QCOMPARE(totais.at(QStringLiteral("PG2")).casas(), casas < 0 ? TPares::casasDoDouble : casas);
}

void tst_TotaisProg::totaisPelaJanelaDasSaidas_data()
{
    QTest::addColumn<bool>("indiceDoPrograma");
    QTest::addColumn<QString>("tipo");
    QTest::newRow("index, whole pairs") << true << "INTEGER";
    QTest::newRow("no index, whole pairs") << false << "INTEGER";
    QTest::newRow("index, NUMERIC(15,3)") << true << "NUMERIC(15,3)";
    QTest::newRow("no index, NUMERIC(15,3)") << false << "NUMERIC(15,3)";
    QTest::newRow("index, DOUBLE PRECISION") << true << "DOUBLE PRECISION";
    QTest::newRow("no index, DOUBLE PRECISION") << false << "DOUBLE PRECISION";
}

void tst_TotaisProg::totaisPelaJanelaDasSaidas()
{
    // A program's total counts every item of it, whatever sector or exit: the window only says which
    // programs are asked. Programs planned in the window on two sectors, on its first and last day; one
    // planned only outside it, asked anyway (the window's statement does not name it).
    QFETCH(bool, indiceDoPrograma);
    QFETCH(QString, tipo);
    const bool nosso = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso;
    QString sql = QStringLiteral("DROP TABLE ITENSPVGRADE;\n"
                                 "CREATE TABLE ITENSPVGRADE (PEDIDO_IT INTEGER NOT NULL, ITEM_IT SMALLINT NOT NULL, "
                                 "TAMANHO_IT SMALLINT NOT NULL, QTPED_IT %1, PRIMARY KEY (PEDIDO_IT, ITEM_IT, "
                                 "TAMANHO_IT));\nCOMMIT;\n")
                      .arg(tipo);
    if (nosso && !indiceDoPrograma)
        sql += QStringLiteral("DROP INDEX IX_ITENSPV_PROG;\n");
    else if (!nosso && indiceDoPrograma)
        sql += QStringLiteral("CREATE INDEX IX_TESTE_PROG ON ITENSPV (PROG_IT);\n");
    const bool exato = tipo != QLatin1String("DOUBLE PRECISION");
    sql += item(1, QStringLiteral("'PG1'"), exato && tipo != QLatin1String("INTEGER") ? "0.125" : "2")
        + QStringLiteral("INSERT INTO ITENSPVGRADE VALUES (100, 1, 35, 3);\n")
        + item(2, QStringLiteral("'PG1'"), QStringLiteral("5"))
        + item(3, QStringLiteral("'PG2'"), QStringLiteral("7"))
        // An item without a grid adds nothing; a program whose only item has none totals 0.
        + QStringLiteral("INSERT INTO ITENSPV VALUES (100, 4, 'PG2', 'F4', 'P1', 'A');\n"
                         "INSERT INTO ITENSPV VALUES (100, 5, 'PG3', 'F5', 'P1', 'A');\n")
        + item(6, QStringLiteral("'FORA'"), QStringLiteral("11"))
        + item(7, QStringLiteral("'OUTRO'"), QStringLiteral("13"))
        + item(8, QStringLiteral("'PG4 '"), QStringLiteral("17"))
        + QStringLiteral("INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '01', '2026-12-01');\n"
                         "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '02', '2026-12-03');\n"
                         "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG2', '01', '2026-12-03');\n"
                         "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG3', '01', '2026-12-02');\n"
                         "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG4', '01', '2026-12-02');\n"
                         "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('FORA', '01', '2026-12-04');\n"
                         "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('OUTRO', '01', '2026-11-30');\n");
    TBancoDeTeste banco(sql);
    auto conexao = banco.abrir();
    TBuscasEmLote buscas(*conexao, 100, 100);
    TTransacaoFb transacao = conexao->iniciarLeitura();
    const int casas = tipo == QLatin1String("INTEGER") ? 0 : exato ? 3 : -1;
    const QStringList programas { QStringLiteral("PG2"), QStringLiteral("PG1"), QStringLiteral("PG3"),
        QStringLiteral("PG4"), QStringLiteral("FORA"), QStringLiteral("PG1") };
    const std::map<QString, TPares> totais = buscas.TotaisDaJanela(transacao, conexao->codificacaoBanco(), casas,
        TDataHora::deData(QDate(2026, 12, 1)), TDataHora::deData(QDate(2026, 12, 4)).somarMilissegundos(-1), programas);
    // Programs the window names cost no list: one statement.
    const int antes = conexao->comandos();
    const std::map<QString, TPares> naJanela = buscas.TotaisDaJanela(transacao, conexao->codificacaoBanco(), casas,
        TDataHora::deData(QDate(2026, 12, 1)), TDataHora::deData(QDate(2026, 12, 4)).somarMilissegundos(-1),
        { QStringLiteral("PG4"), QStringLiteral("PG2") });
    QCOMPARE(conexao->comandos() - antes, 1);
    QCOMPARE(naJanela.at(QStringLiteral("PG4")), TPares(17));
    transacao.commit();
    const std::map<QString, TPares> esperado { { QStringLiteral("PG1"), exato && casas == 3 ? pares("8.125") : 10 },
        { QStringLiteral("PG2"), 7 }, { QStringLiteral("PG3"), 0 }, { QStringLiteral("PG4"), 17 },
        { QStringLiteral("FORA"), 11 } };
    QCOMPARE(totais.size(), esperado.size());
    for (const auto& [programa, total] : esperado)
        QVERIFY2(totais.at(programa) == total, qPrintable(programa));
    QCOMPARE(totais.at(QStringLiteral("PG2")).casas(), casas < 0 ? TPares::casasDoDouble : casas);
}

void tst_TotaisProg::janelaComCollationQueIgualaCodigos()
{
    // Under a collation that ignores case the window names "ab" once for both codes: each is asked by
    // its own lookup, as without the window.
    const QString sql
        = QStringLiteral("DROP TABLE ITENSPV;\n"
                         "CREATE TABLE ITENSPV (PEDIDO_IT INTEGER NOT NULL, ITEM_IT SMALLINT NOT NULL, "
                         "PROG_IT VARCHAR(12) COLLATE UNICODE_CI, FICHA_IT VARCHAR(10), PROD_IT VARCHAR(8), "
                         "PADRON_IT VARCHAR(10));\n")
        + item(1, QStringLiteral("'ab'"), QStringLiteral("3")) + item(2, QStringLiteral("'AB'"), QStringLiteral("4"))
        + QStringLiteral("INSERT INTO PRODUCAO_SETOR_PREV VALUES ('ab', '01', '2026-12-01');\n");
    const auto banco = TBancoDeTeste::comConjunto(QStringLiteral("UTF8"), sql);
    auto conexao = banco->abrir();
    TBuscasEmLote buscas(*conexao, 100, 100);
    TTransacaoFb transacao = conexao->iniciarLeitura();
    const std::map<QString, TPares> totais
        = buscas.TotaisDaJanela(transacao, conexao->codificacaoBanco(), 0, TDataHora::deData(QDate(2026, 12, 1)),
            TDataHora::deData(QDate(2026, 12, 2)), { QStringLiteral("ab"), QStringLiteral("AB") });
    transacao.commit();
    QCOMPARE(totais.at(QStringLiteral("ab")), TPares(7));
    QCOMPARE(totais.at(QStringLiteral("AB")), TPares(7));
}

QTEST_GUILESS_MAIN(tst_TotaisProg)
#include "tst_TotaisProg.moc"
