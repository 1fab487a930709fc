#include "ComparaResultado.h"
#include "DadosDeTeste.h"
#include "TBancoDeTeste.h"
#include "TRelatorGravador.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "settings/TErro.h"

#include <QTemporaryDir>
#include <QtTest>

/// The same factory in databases of three default character sets: the connection asks for no
/// conversion, so each text arrives in its column's own set and is decoded by it, and the statement
/// text (the sector list) goes in the database's set.
class tst_ConjuntosDeCaracteres : public QObject
{
    Q_OBJECT

private slots:
    void mesmasPaginas_data();
    void mesmasPaginas();

private:
    QTemporaryDir m_trace;
};

void tst_ConjuntosDeCaracteres::mesmasPaginas_data()
{
    QTest::addColumn<QString>("conjunto");
    QTest::addColumn<int>("bytesCosturaMao");
    QTest::addColumn<bool>("aceitaOmega");
    QTest::newRow("NONE (Windows-1252 bytes)") << "NONE" << 11 << false;
    QTest::newRow("WIN1252") << "WIN1252" << 11 << false;
    QTest::newRow("UTF8") << "UTF8" << 12 << true;
}

void tst_ConjuntosDeCaracteres::mesmasPaginas()
{
    QFETCH(QString, conjunto);
    QFETCH(int, bytesCosturaMao);
    QFETCH(bool, aceitaOmega);
    const auto banco = TBancoDeTeste::comConjunto(conjunto,
        DadosDeTeste::fabricaPequena()
            + QStringLiteral("INSERT INTO SETOR VALUES ('Ç1', 'PESPONTO ÇÃ');\n"
                             "INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG2', 'Ç1', '2026-12-16');\n"));
    auto db = banco->abrir();
    // The bytes really are the set's: one per letter in NONE and WIN1252, two for "Ã" in UTF8.
    QCOMPARE(TBancoDeTeste::inteiro(*db, QStringLiteral("select octet_length(NOME_SE) from SETOR where COD_SE = '02'")),
        qint64(bytesCosturaMao));

    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TRelatorGravador relator;
    const TResultadoDistribuicao r = dm.GerarDados(DadosDeTeste::filtros(), relator);
    QCOMPARE(linhasDoResultado(r),
        DadosDeTeste::resultadoFabricaPequena()
            + QStringList({
                QStringLiteral("SETOR Ç1|PESPONTO ÇÃ|pend=4|dist=4"),
                QStringLiteral("  2026-12-16|PG2|N/A|pend=4|prod=0|prog=4"),
                QStringLiteral("  solado N/A"),
            }));

    // A sector code with an accent in the sector list selects that sector.
    TFiltros f = DadosDeTeste::filtros();
    f.Setores = QStringLiteral("Ç1");
    TRelatorGravador relatorLista;
    const TResultadoDistribuicao lista = dm.GerarDados(f, relatorLista);
    QCOMPARE(lista.setores.size(), 1u);
    QCOMPARE(lista.setores[0].SETOR, QStringLiteral("Ç1"));

    // A character the database's set lacks is an error naming the setting, never a silent '?'.
    f.Setores = QStringLiteral("Ω1");
    TRelatorGravador relatorOmega;
    try {
        const TResultadoDistribuicao omega = dm.GerarDados(f, relatorOmega);
        QVERIFY2(aceitaOmega, "a character outside the set was sent");
        QVERIFY(omega.setores.empty());
    } catch (const TErro& erro) {
        QVERIFY2(!aceitaOmega, qPrintable(erro.texto()));
        QVERIFY2(erro.texto().contains(QLatin1String("SETORES")) && erro.texto().contains(QStringLiteral("Ω")),
            qPrintable(erro.texto()));
    }
}

QTEST_GUILESS_MAIN(tst_ConjuntosDeCaracteres)
#include "tst_ConjuntosDeCaracteres.moc"
