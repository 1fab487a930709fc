#include "DadosDeTeste.h"
#include "TBancoDeTeste.h"
#include "TRelatorGravador.h"
#include "engine/TComandosDistribuicao.h"
#include "engine/TComparacaoConsultas.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TComandoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

namespace {
// Three sectors; P1 has no route (every sector), P2 passes through 02 only, P3 through 03 only.
// PG1 is planned in 01, 02 and 03, PG2 in 02, PG3 outside the window, PG4 without a date.
const QString fixture = QStringLiteral(R"(
INSERT INTO CONFIG VALUES (1, 'Fábrica');
INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');
INSERT INTO SETOR VALUES ('01', 'CORTE');
INSERT INTO SETOR VALUES ('02', 'COSTURA');
INSERT INTO SETOR VALUES ('03', 'MONTAGEM');
INSERT INTO PRODUTO_SETOR VALUES ('P2', '02');
INSERT INTO PRODUTO_SETOR VALUES ('P3', '03');
INSERT INTO PEDVENDA VALUES (100, 'NO', '2026-12-01', 'Cliente');
INSERT INTO PEDVENDA VALUES (200, 'AM', '2026-12-01', 'Amostra');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '01', '2026-12-14');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '02', '2026-12-15');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '03', '2026-12-16');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG2', '02', '2026-12-15');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG3', '01', '2026-12-30');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG4', '02', NULL);
INSERT INTO ITENSPV VALUES (100, 1, 'PG1', 'F1', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 1, 34, 10);
INSERT INTO ITENSPVGRADE VALUES (100, 1, 35, 5);
INSERT INTO ITENSPV VALUES (100, 2, 'PG1', 'F1', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 2, 34, 3);
INSERT INTO ITENSPV VALUES (100, 16, 'PG1', 'F1', 'P2', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 16, 34, 1);
INSERT INTO ITENSPV VALUES (100, 3, 'PG1', 'F2', 'P2', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 3, 34, 7);
INSERT INTO ITENSPVGRADE VALUES (100, 3, 35, NULL);
INSERT INTO ITENSPV VALUES (100, 4, 'PG1', 'F3', 'P1', 'B');
INSERT INTO ITENSPVGRADE VALUES (100, 4, 34, NULL);
INSERT INTO ITENSPV VALUES (100, 5, 'PG1', 'F4', 'P1', 'A');
INSERT INTO ITENSPV VALUES (100, 6, 'PG1', NULL, 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 6, 34, 2);
INSERT INTO ITENSPV VALUES (100, 7, 'PG1', 'F5', NULL, 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 7, 34, 4);
INSERT INTO ITENSPV VALUES (200, 1, 'PG1', 'F6', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (200, 1, 34, 9);
INSERT INTO ITENSPV VALUES (100, 13, 'PG1', 'F10', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 13, 34, 8);
INSERT INTO ITENSPV VALUES (100, 15, 'PG1', 'F12', 'P3', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 15, 34, 11);
INSERT INTO ITENSPV VALUES (100, 8, 'PG2', 'F1', 'P3', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 8, 34, 20);
INSERT INTO ITENSPV VALUES (100, 9, 'PG2', 'F7', 'P1', NULL);
INSERT INTO ITENSPVGRADE VALUES (100, 9, 34, 1);
INSERT INTO ITENSPVGRADE VALUES (100, 9, 35, 1);
INSERT INTO ITENSPV VALUES (100, 10, 'PG2', 'F8', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 10, 34, 5);
INSERT INTO ITENSPV VALUES (100, 11, 'PG2', 'F9', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 11, 34, 6);
INSERT INTO ITENSPV VALUES (100, 12, 'PG4', 'F1', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 12, 34, 1);
INSERT INTO ITENSPV VALUES (100, 17, 'PG3', 'F1', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 17, 34, 1);
INSERT INTO PRODUCAO_SETOR VALUES ('PG1', 'F1', '03', '2026-12-14 07:00:00');
INSERT INTO PRODUCAO_SETOR VALUES ('PG1', 'F10', '01', '2026-12-13 10:00:00');
INSERT INTO PRODUCAO_SETOR VALUES ('PG2', 'F8', '02', '2026-12-11 08:00:00');
INSERT INTO PRODUCAO_SETOR VALUES ('PG2', 'F8', '02', '2026-12-12 09:00:00');
INSERT INTO PRODUCAO_SETOR VALUES ('PG2', 'F9', '02', NULL);
INSERT INTO PRODUCAO_SETOR VALUES ('PG2', 'F7', '01', '2026-12-12 09:00:00');
INSERT INTO PRODUCAO_SETOR VALUES ('PG1', 'F10', '03', '2026-12-15 11:00:00');
INSERT INTO PRODUCAO_SETOR VALUES ('PG2', 'F2', '02', '2026-12-12 09:00:00');
INSERT INTO ITENSPV VALUES (100, 18, 'PG1', 'F13', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 18, 34, NULL);
INSERT INTO ITENSPV VALUES (100, 19, 'PG1', 'F13', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 19, 34, 2);
)");

// Worked out by hand from the fixture: program|ticket|product|PADRON_IT|planned exit|pairs|sector|name.
// F1 of PG1 is two items (15 + 3) and done in 03; F3's grid holds only NULL; F4 has no grid; F10 is done in
// 01 and 03 (exits in two sectors); F8 has two dated exits, F9 one without a date; F2 of PG2 is done in 02,
// but PG2 has no F2, so F2 of PG1 is not; F13 is two items, one with a grid of NULL only; P3 of PG2 has no
// plan in 03; the sample F6 is left out.
const QStringList esperadasSemFiltro {
    "PG1|F1|P1|A|2026-12-14|18|01|CORTE",
    "PG1|F3|P1|B|2026-12-14|NULL|01|CORTE",
    "PG1|NULL|P1|A|2026-12-14|2|01|CORTE",
    "PG1|F5|NULL|A|2026-12-14|4|01|CORTE",
    "PG1|F13|P1|A|2026-12-14|2|01|CORTE",
    "PG1|F1|P1|A|2026-12-15|18|02|COSTURA",
    "PG1|F1|P2|A|2026-12-15|1|02|COSTURA",
    "PG1|F2|P2|A|2026-12-15|7|02|COSTURA",
    "PG1|F3|P1|B|2026-12-15|NULL|02|COSTURA",
    "PG1|NULL|P1|A|2026-12-15|2|02|COSTURA",
    "PG1|F5|NULL|A|2026-12-15|4|02|COSTURA",
    "PG1|F10|P1|A|2026-12-15|8|02|COSTURA",
    "PG1|F13|P1|A|2026-12-15|2|02|COSTURA",
    "PG2|F7|P1|NULL|2026-12-15|2|02|COSTURA",
    "PG2|F9|P1|A|2026-12-15|6|02|COSTURA",
    "PG1|F3|P1|B|2026-12-16|NULL|03|MONTAGEM",
    "PG1|NULL|P1|A|2026-12-16|2|03|MONTAGEM",
    "PG1|F5|NULL|A|2026-12-16|4|03|MONTAGEM",
    "PG1|F12|P3|A|2026-12-16|11|03|MONTAGEM",
    "PG1|F13|P1|A|2026-12-16|2|03|MONTAGEM",
};

QStringList ordenadas(QStringList linhas)
{
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

QStringList doSetor(const QStringList& linhas, const QStringList& setores)
{
    QStringList r;
    for (const QString& l : linhas)
        if (setores.contains(l.section(u'|', 6, 6)))
            r << l;
    return r;
}

TFiltros filtros(bool rapida)
{
    TFiltros f = DadosDeTeste::filtros();
    f.ConsultaRapida = rapida;
    return f;
}

QString texto(const TCursorFb& cursor, int coluna)
{
    return cursor.nulo(coluna) ? QStringLiteral("NULL") : cursor.texto(coluna).trimmed();
}

/// The rows of the main statement in the form `f` chooses, written as the expectations are.
QStringList linhasDaConsulta(TConexaoFb& conexao, const TFiltros& f)
{
    TTransacaoFb transacao = conexao.iniciarLeitura();
    const TConsultaSql consulta = TdmDistribuicaoPorSetorTercSolado::MontarConsulta(
        f, TdmDistribuicaoPorSetorTercSolado::LerTiposAmostra(conexao, transacao));
    TComandoFb comando = TdmDistribuicaoPorSetorTercSolado::PrepararConsulta(conexao, transacao, consulta);
    TCursorFb cursor = comando.abrir(transacao);
    const QStringList colunas { "PROG_IT", "FICHA_IT", "PROD_IT", "PADRON_IT", "DTSAIDA_PS", "QTDE", "SETOR",
        "DESC_SETOR", "DATA_BAIXA" };
    for (const QString& c : colunas)
        if (cursor.coluna(c) < 0)
            qFatal("no column %s", qPrintable(c));
    QStringList linhas;
    while (cursor.proxima()) {
        if (!cursor.nulo(cursor.coluna(QStringLiteral("DATA_BAIXA"))))
            qFatal("a row with a recorded exit");
        const int q = cursor.coluna(QStringLiteral("QTDE"));
        linhas << QStringList { texto(cursor, 0), texto(cursor, 1), texto(cursor, 2), texto(cursor, 3),
            cursor.dataHora(4).data().toString(Qt::ISODate),
            cursor.nulo(q) ? QStringLiteral("NULL") : QString::number(cursor.inteiro(q)), texto(cursor, 6),
            texto(cursor, 7) }
                      .join(u'|');
    }
    cursor.fechar();
    transacao.commit();
    return ordenadas(linhas);
}
} // namespace

/// The lighter statement (CONSULTA=RAPIDA) against the statement of the rules on a fixture of the cases
/// where a rewrite could part from it: both give the rows worked out by hand, with the same columns and
/// types, under each filter; where the rules leave the answer to the server's reading order (a ticket with
/// a dated and an undated exit), the lighter one counts the ticket as done.
class tst_ConsultaRapida : public QObject
{
    Q_OBJECT

    std::unique_ptr<TBancoDeTeste> m_banco;

private slots:
    void initTestCase()
    {
        TBancoDeTeste::carregarCliente();
        m_banco = std::make_unique<TBancoDeTeste>(fixture);
    }

    void bothFormsGiveTheRowsOfTheRules_data()
    {
        QTest::addColumn<QString>("setores");
        QTest::addColumn<bool>("amostras");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("no filter") << QString() << false << esperadasSemFiltro;
        QTest::newRow("sectors 02 and 03") << "02,03" << false << doSetor(esperadasSemFiltro, { "02", "03" });
        QTest::newRow("sector 01") << "01" << false << doSetor(esperadasSemFiltro, { "01" });
        QTest::newRow("samples only") << QString() << true
                                      << QStringList { "PG1|F6|P1|A|2026-12-14|9|01|CORTE",
                                             "PG1|F6|P1|A|2026-12-15|9|02|COSTURA",
                                             "PG1|F6|P1|A|2026-12-16|9|03|MONTAGEM" };
        QTest::newRow("samples in a sector without them")
            << "02" << true << QStringList { "PG1|F6|P1|A|2026-12-15|9|02|COSTURA" };
    }

    void bothFormsGiveTheRowsOfTheRules()
    {
        QFETCH(QString, setores);
        QFETCH(bool, amostras);
        QFETCH(QStringList, esperadas);
        auto db = m_banco->abrir();
        for (const bool rapida : { false, true }) {
            TFiltros f = filtros(rapida);
            f.Setores = setores;
            f.ApenasPedidosAmostra = amostras;
            QCOMPARE(linhasDaConsulta(*db, f), ordenadas(esperadas));
        }
    }

    void sameColumnsAndTypes()
    {
        // Every column's value with its type (a CHAR's padding, a NUMERIC's scale, NULLs) is the same.
        auto db = m_banco->abrir();
        const TComparacaoConsultas::TResultado r = TComparacaoConsultas::Comparar(*db, filtros(false));
        QVERIFY2(r.iguais(), qPrintable(r.exemploPadrao + QStringLiteral(" / ") + r.exemploRapida));
        QCOMPARE(r.padrao.linhas, int(esperadasSemFiltro.size()));
        QCOMPARE(r.rapida.linhas, r.padrao.linhas);
        TTransacaoFb transacao = db->iniciarLeitura();
        std::vector<int> casas;
        for (const bool rapida : { false, true }) {
            const TConsultaSql consulta
                = TdmDistribuicaoPorSetorTercSolado::MontarConsulta(filtros(rapida), QStringLiteral("AM"));
            TComandoFb comando = TdmDistribuicaoPorSetorTercSolado::PrepararConsulta(*db, transacao, consulta);
            TCursorFb cursor = comando.abrir(transacao);
            QCOMPARE(cursor.colunas(), 9);
            QStringList nomes;
            for (int i = 0; i < cursor.colunas(); ++i)
                nomes << cursor.nomeColuna(i);
            QCOMPARE(nomes,
                QStringList({ "PROG_IT", "FICHA_IT", "PROD_IT", "PADRON_IT", "DTSAIDA_PS", "QTDE", "SETOR",
                    "DESC_SETOR", "DATA_BAIXA" }));
            casas.push_back(cursor.casasDecimais(5));
        }
        QCOMPARE(casas[1], casas[0]);
        transacao.commit();
    }

    void aDatedExitMarksATicketDone()
    {
        // F11 of PG2 has a dated and an undated exit in 02. The rules take whichever exit the server reads
        // first, so they may show it or not; the lighter statement never does.
        TBancoDeTeste banco(fixture + QStringLiteral(R"(
INSERT INTO ITENSPV VALUES (100, 14, 'PG2', 'F11', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 14, 34, 3);
INSERT INTO PRODUCAO_SETOR VALUES ('PG2', 'F11', '02', NULL);
INSERT INTO PRODUCAO_SETOR VALUES ('PG2', 'F11', '02', '2026-12-12 09:00:00');
)"));
        auto db = banco.abrir();
        const QString f11 = QStringLiteral("PG2|F11|P1|A|2026-12-15|3|02|COSTURA");
        QCOMPARE(linhasDaConsulta(*db, filtros(true)), ordenadas(esperadasSemFiltro));
        const QStringList regras = linhasDaConsulta(*db, filtros(false));
        QVERIFY(
            regras == ordenadas(esperadasSemFiltro) || regras == ordenadas(esperadasSemFiltro + QStringList { f11 }));
    }

    void bothWaysOfAskingTheRecordedExits_data()
    {
        QTest::addColumn<QString>("ddl");
        QTest::addColumn<bool>("comIndice");
        const bool nosso = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso;
        // Ours indexes PRODUCAO_SETOR by program, ticket and sector; the other factory's has no index.
        QTest::newRow("as created") << QString() << nosso;
        if (nosso) {
            QTest::newRow("index inactive") << "ALTER INDEX IX_PRODSETOR_PROG INACTIVE;" << false;
            QTest::newRow("index by sector and program")
                << "DROP INDEX IX_PRODSETOR_PROG; CREATE INDEX IX_T ON PRODUCAO_SETOR (SETOR_PS, PROG_PS);" << true;
            QTest::newRow("index by sector and date")
                << "DROP INDEX IX_PRODSETOR_PROG; CREATE INDEX IX_T ON PRODUCAO_SETOR (SETOR_PS, DTSAIDA_PS, "
                   "PROG_PS);"
                << false;
        } else {
            QTest::newRow("index by program") << "CREATE INDEX IX_T ON PRODUCAO_SETOR (PROG_PS);" << true;
            QTest::newRow("index by ticket") << "CREATE INDEX IX_T ON PRODUCAO_SETOR (FICHA_PS, SETOR_PS);" << true;
            QTest::newRow("descending index by program")
                << "CREATE DESCENDING INDEX IX_T ON PRODUCAO_SETOR (PROG_PS);" << true;
            QTest::newRow("index by sector") << "CREATE INDEX IX_T ON PRODUCAO_SETOR (SETOR_PS);" << false;
            QTest::newRow("index by date and program")
                << "CREATE INDEX IX_T ON PRODUCAO_SETOR (DTSAIDA_PS, PROG_PS);" << false;
        }
    }

    void bothWaysOfAskingTheRecordedExits()
    {
        // The statement picks its way by the catalogue: both ways give the rows of the rules, the ticket
        // with a dated and an undated exit counted as done.
        QFETCH(QString, ddl);
        QFETCH(bool, comIndice);
        TBancoDeTeste banco(fixture + QStringLiteral(R"(
INSERT INTO ITENSPV VALUES (100, 14, 'PG2', 'F11', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 14, 34, 3);
INSERT INTO PRODUCAO_SETOR VALUES ('PG2', 'F11', '02', NULL);
INSERT INTO PRODUCAO_SETOR VALUES ('PG2', 'F11', '02', '2026-12-12 09:00:00');
)"));
        if (!ddl.isEmpty())
            banco.executar(ddl);
        auto db = banco.abrir();
        QCOMPARE(TBancoDeTeste::inteiro(*db,
                     QStringLiteral("select count(*) from RDB$DATABASE where ")
                         + TComandosDistribuicao::CondicaoIndiceBaixas()),
            comIndice ? 1 : 0);
        QCOMPARE(linhasDaConsulta(*db, filtros(true)), ordenadas(esperadasSemFiltro));
        TFiltros f = filtros(true);
        f.Setores = QStringLiteral("02");
        QCOMPARE(linhasDaConsulta(*db, f), ordenadas(doSetor(esperadasSemFiltro, { "02" })));
    }

    void theTraceHoldsTheStatementSent()
    {
        auto db = m_banco->abrir();
        for (const bool rapida : { false, true }) {
            QTemporaryDir pasta;
            TdmDistribuicaoPorSetorTercSolado dm(*db, pasta.path());
            TRelatorGravador relator;
            const TResultadoDistribuicao r = dm.GerarDados(filtros(rapida), relator);
            QCOMPARE(relator.total, int(esperadasSemFiltro.size()));
            QFile trace(pasta.filePath(QStringLiteral("SQL/sqlConsulta.sql")));
            QVERIFY(trace.open(QIODevice::ReadOnly));
            const QByteArray texto = trace.readAll();
            const QStringList linhas = TComandosDistribuicao::LinhasConsulta(filtros(rapida), QStringLiteral("AM"));
            QVERIFY(texto.startsWith((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()));
            QCOMPARE(texto.contains("FIRST 1"), !rapida);
            QCOMPARE(dm.sqlConsulta().linhas(), linhas);
        }
    }

    void cleanupTestCase() { m_banco.reset(); }
};

QTEST_GUILESS_MAIN(tst_ConsultaRapida)
#include "tst_ConsultaRapida.moc"
