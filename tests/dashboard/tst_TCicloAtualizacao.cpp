#include "SetorDeTeste.h"
#include "core/TErro.h"
#include "dashboard/TCicloAtualizacao.h"
#include "dashboard/TIdadePainel.h"
#include "dashboard/TInicioPainel.h"
#include "dashboard/TOpcoesPrograma.h"
#include "dashboard/TRegistroEstado.h"
#include "dashboard/TRelatorErros.h"
#include "pages/TExportacaoPagina.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <condition_variable>
#include <mutex>

using namespace SetorDeTeste;

namespace {
const QSize area(1600, 900);

TResultadoDistribuicao resultado(const QString& codigo, int pares)
{
    TResultadoDistribuicao r;
    r.DataServidor = referencia();
    r.setores.push_back(setor(codigo, QStringLiteral("SETOR ") + codigo, { QStringLiteral("EVA") },
        { detalhe(0, QStringLiteral("P1"), QStringLiteral("EVA"), pares, pares) }));
    return r;
}

/// Holds the preparing thread until it is opened.
class TPortao
{
public:
    void esperar()
    {
        std::unique_lock trava(m_trava);
        m_mudou.wait(trava, [this] { return m_aberto; });
    }
    void abrir()
    {
        {
            const std::lock_guard trava(m_trava);
            m_aberto = true;
        }
        m_mudou.notify_all();
    }

private:
    std::mutex m_trava;
    std::condition_variable m_mudou;
    bool m_aberto = false;
};
} // namespace

/// The hand-over of a good result: made ready on the cycle's preparing thread, loaded on the cycle's own,
/// in the order the results came, whatever their source.
class tst_TCicloAtualizacao : public QObject
{
    Q_OBJECT

    struct Ambiente
    {
        QTemporaryDir pasta;
        TOpcoesPrograma opcoes;
        TRegistroEstado registro;
        std::unique_ptr<TInicioPainel> inicio;
        TRelatorErros erros;
        TIdadePainel idade { 1000 };
        std::unique_ptr<TCicloAtualizacao> ciclo;
        /// The first sector's code and pairs of every snapshot loaded, in order.
        QStringList carregados;
        QStringList reportados;
        bool preparouNaThreadDoCiclo = false;
        bool carregouForaDaThreadDoCiclo = false;
        TPortao portao;
        std::function<void()> antesDePreparar = [] {};

        Ambiente()
        {
            opcoes.arquivoConfiguracao = pasta.filePath(QStringLiteral("Varquelin.ini"));
            opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
            opcoes.pastaTrace = pasta.path();
            inicio = std::make_unique<TInicioPainel>(opcoes, registro);
            erros.setInterceptador([this](const QString& texto, TRelatorErros::Tipo) { reportados << texto; });
            TCicloAtualizacao::Passos passos;
            passos.iniciar = [] { return false; };
            passos.dataReferencia = [] { return referencia(); };
            passos.preparar = [this] {
                return [this](TResultadoDistribuicao&& r) {
                    preparouNaThreadDoCiclo = preparouNaThreadDoCiclo || QThread::currentThread() == qApp->thread();
                    antesDePreparar();
                    return TInstantaneoPronto::Montar(std::move(r), TRotacaoSetores(), area);
                };
            };
            passos.carregar = [this](std::shared_ptr<const TInstantaneoPronto> p) -> int {
                carregouForaDaThreadDoCiclo = carregouForaDaThreadDoCiclo || QThread::currentThread() != qApp->thread();
                const TSetor& s = p->paginas->setores().front();
                // Built already on the preparing thread.
                carregados << QString::fromLatin1(p->paginas->pronta(0, area) ? "" : "(not built) ") + s.SETOR
                        + QLatin1Char('=') + s.TOTAL_PEND.texto();
                return p->paginas->quantidade();
            };
            passos.terminado = [] {};
            ciclo = std::make_unique<TCicloAtualizacao>(*inicio, erros, registro, idade, passos);
        }
    };

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    /// A result that comes while the one before is still being made ready waits its turn: both are loaded,
    /// the older first, so the newest numbers are the ones left on screen.
    void resultsAreLoadedInTheOrderTheyCame()
    {
        Ambiente a;
        a.antesDePreparar = [&a] { a.portao.esperar(); };
        QSignalSpy terminou(a.ciclo.get(), &TCicloAtualizacao::terminou);
        a.ciclo->entregar(resultado(QStringLiteral("01"), 10));
        a.ciclo->entregar(resultado(QStringLiteral("02"), 20));
        a.ciclo->entregar(resultado(QStringLiteral("03"), 30));
        QCoreApplication::processEvents();
        // Nothing is loaded before it is ready.
        QVERIFY(a.carregados.isEmpty());
        QCOMPARE(terminou.count(), 0);
        a.portao.abrir();
        QTRY_COMPARE(terminou.count(), 3);
        QCOMPARE(a.carregados, QStringList({ "01=10", "02=20", "03=30" }));
        for (const QList<QVariant>& sinal : terminou)
            QCOMPARE(sinal.at(0).toBool(), true);
        QVERIFY(!a.preparouNaThreadDoCiclo);
        QVERIFY(!a.carregouForaDaThreadDoCiclo);
        QVERIFY2(a.reportados.isEmpty(), qPrintable(a.reportados.join(u'\n')));
    }

    /// A result that cannot be made ready fails its refresh with the reason, on the cycle's thread, and the
    /// next result is loaded as usual.
    void aResultThatCannotBeMadeReadyFailsItsRefresh()
    {
        Ambiente a;
        int chamadas = 0;
        a.antesDePreparar = [&chamadas] {
            if (++chamadas == 1)
                throw TErro(QStringLiteral("sem memória para as páginas"));
        };
        QSignalSpy terminou(a.ciclo.get(), &TCicloAtualizacao::terminou);
        a.ciclo->entregar(resultado(QStringLiteral("01"), 10));
        QTRY_COMPARE(terminou.count(), 1);
        QCOMPARE(terminou.at(0).at(0).toBool(), false);
        QCOMPARE(a.reportados, QStringList { QStringLiteral("sem memória para as páginas") });
        QVERIFY(a.carregados.isEmpty());
        a.ciclo->entregar(resultado(QStringLiteral("02"), 20));
        QTRY_COMPARE(terminou.count(), 2);
        QCOMPARE(terminou.at(1).at(0).toBool(), true);
        QCOMPARE(a.carregados, QStringList { QStringLiteral("02=20") });
    }

    /// The cycle can go while a result is being made ready: it waits for it, loads nothing, and nothing is
    /// delivered to it afterwards.
    void theCycleGoesWhileAResultIsMadeReady()
    {
        auto a = std::make_unique<Ambiente>();
        std::atomic_bool comecou = false;
        a->antesDePreparar = [&a, &comecou] {
            comecou = true;
            a->portao.esperar();
        };
        a->ciclo->entregar(resultado(QStringLiteral("01"), 10));
        QTRY_VERIFY(comecou.load());
        std::thread abrir([&a] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            a->portao.abrir();
        });
        a->ciclo.reset();
        abrir.join();
        QCoreApplication::processEvents();
        QVERIFY(a->carregados.isEmpty());
    }
};

QTEST_MAIN(tst_TCicloAtualizacao)
#include "tst_TCicloAtualizacao.moc"
