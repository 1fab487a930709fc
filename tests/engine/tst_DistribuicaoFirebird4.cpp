#include "ComparaResultado.h"
#include "DadosDeTeste.h"
#include "ServidorFirebird4.h"
#include "TBancoDeTeste.h"
#include "TRelatorGravador.h"
#include "core/TErro.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TTransacaoFb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

/// The engine against a Firebird 4 server whose quantity column is NUMERIC(15,3) (summed as an
/// INT128-based NUMERIC(38,3)) and whose codes have accents, in each character set. Needs the server
/// of ServidorFirebird4; skipped without one.
class tst_DistribuicaoFirebird4 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mesmasPaginas_data();
    void mesmasPaginas();

private:
    QTemporaryDir m_trace;
};

void tst_DistribuicaoFirebird4::initTestCase()
{
    // Skipping inside initTestCase() makes QtTest skip the test functions too, with this text as
    // the reason.
    if (const QString ausente = ServidorFirebird4::ausente(); !ausente.isEmpty())
        QSKIP(qPrintable(ausente));
}

void tst_DistribuicaoFirebird4::mesmasPaginas_data()
{
    QTest::addColumn<QString>("conjunto");
    QTest::newRow("NONE (Windows-1252 bytes)") << "NONE";
    QTest::newRow("WIN1252") << "WIN1252";
    QTest::newRow("UTF8") << "UTF8";
}

void tst_DistribuicaoFirebird4::mesmasPaginas()
{
    QFETCH(QString, conjunto);
    QString esquema = QString::fromUtf8(TBancoDeTeste::textoEsquema());
    // Our quantities become decimals, which Firebird 4 sums as INT128; the other factory's are of
    // the type its registration chose.
    if (TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso) {
        const QString inteira = QStringLiteral("QTPED_IT   INTEGER");
        QVERIFY(esquema.contains(inteira));
        esquema.replace(inteira, QStringLiteral("QTPED_IT   NUMERIC(15, 3)"));
    }
    const QString dados = TBancoDeTeste::Traduzir(DadosDeTeste::fabricaPequena()
        + QStringLiteral("INSERT INTO SETOR VALUES ('04', 'PALMILHADO');\n"
                         "INSERT INTO MPRIMA VALUES ('TR', 'Solado TR', 'TR', 'SOL', 'SB1');\n"
                         "INSERT INTO PRODUTO_MPRIMA VALUES ('PÇ1', 'TR', 1);\n"
                         "INSERT INTO ITENSPV VALUES (100, 5, 'PGÃ', 'F6', 'PÇ1', 'A');\n"
                         "INSERT INTO ITENSPVGRADE VALUES (100, 5, 34, 1499.5);\n"
                         "INSERT INTO ITENSPVGRADE VALUES (100, 5, 35, 0.5);\n"
                         "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PGÃ', '04', '2026-12-16');\n"));
    // As TBancoDeTeste::comConjunto: a NONE database gets the Windows-1252 bytes through the program's
    // layer; any other gets its texts from isql, which sends UTF-8 and lets the server convert each
    // text to its column's set.
    const bool nenhum = conjunto == QLatin1String("NONE");
    const QString banco = ServidorFirebird4::criarBanco(
        QStringLiteral("distribuicao-%1.fdb").arg(conjunto), conjunto, nenhum ? esquema : esquema + dados);
    {
        auto db = ServidorFirebird4::abrir(banco);
        if (nenhum) {
            TTransacaoFb t = db->iniciarEscrita();
            for (const QString& comando : dados.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
                if (!comando.trimmed().isEmpty())
                    db->executar(t, comando);
            t.commit();
        }

        // Both statements: the lighter one's two forms join their sums in one union.
        for (const bool rapida : { false, true }) {
            TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
            TRelatorGravador relator;
            TFiltros filtros = DadosDeTeste::filtros();
            filtros.ConsultaRapida = rapida;
            QStringList linhas;
            try {
                linhas = linhasDoResultado(dm.GerarDados(filtros, relator));
            } catch (const TErro& erro) {
                linhas = QStringList { QStringLiteral("ERROR: ") + erro.texto() };
            }
            QCOMPARE(linhas,
                DadosDeTeste::resultadoFabricaPequena()
                    + QStringList({ QStringLiteral("SETOR 04|PALMILHADO|pend=1500|dist=1500"),
                        QStringLiteral("  2026-12-16|PGÃ|TR|pend=1500|prod=0|prog=1500"),
                        QStringLiteral("  solado TR") }));
        }
    }
    ServidorFirebird4::apagarBanco(banco);
}

QTEST_GUILESS_MAIN(tst_DistribuicaoFirebird4)
#include "tst_DistribuicaoFirebird4.moc"
