#include "TExportacao.h"

#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "dashboard/TTemporizador.h"
#include "gui/TFaixaAvisos.h"
#include "gui/TVisaoPagina.h"
#include "history/TBancoHistorico.h"
#include "history/TCsvHistorico.h"
#include "main/TGravacaoEmOrdem.h"
#include "main/TSinaisParada.h"
#include "pages/TAparencia.h"
#include "pages/TExportacaoPagina.h"
#include "pages/TInstantaneoPaginas.h"
#include "settings/GravarPorTroca.h"
#include "settings/TParametros.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

namespace {
/// Writes a new file that takes the final name only when everything is on disk; a link at that name is
/// replaced, never written through.
bool gravar(const QString& caminho, const QByteArray& conteudo)
{
    if (const TResultado<void> gravado = GravarPorTroca(caminho, conteudo); !gravado) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(caminho), qPrintable(gravado.falha().texto));
        return false;
    }
    return true;
}

/// The names this program wrote in the folder at its last complete export, one a line. Only those are ever
/// removed: the folder may hold the user's own files, whatever their names.
const QString nomeManifesto = QStringLiteral(".varquelin-exportacao");

QStringList lerManifesto(const QDir& pasta)
{
    QFile arquivo(pasta.filePath(nomeManifesto));
    const QFileInfo info(arquivo.fileName());
    if (!info.isFile() || info.size() > 1024 * 1024 || !arquivo.open(QIODevice::ReadOnly))
        return {};
    QStringList nomes;
    for (const QByteArray& linha : arquivo.readAll().split('\n')) {
        const QString nome = QString::fromUtf8(linha);
        // A name only, never a path, and one the export could have written.
        if (!nome.contains(QLatin1Char('/')) && TExportacaoPagina::NomeDaExportacao(nome))
            nomes << nome;
    }
    return nomes;
}

/// Removes the files of the last export that this one did not write again, then records this one's.
bool substituirAntigos(const QDir& pasta, const QStringList& escritos)
{
    bool ok = true;
    for (const QString& nome : lerManifesto(pasta)) {
        const QFileInfo info(pasta.filePath(nome));
        if (escritos.contains(nome) || !info.exists() || info.isDir())
            continue;
        if (!QFile::remove(info.filePath())) {
            std::fprintf(stderr, "cannot remove the earlier export's %s\n", qPrintable(info.filePath()));
            ok = false;
        }
    }
    return gravar(pasta.filePath(nomeManifesto), escritos.join(QLatin1Char('\n')).toUtf8() + '\n') && ok;
}

/// The grid inside a screen-sized frame, sized and lettered as it is in the window above the status bar, at
/// the picture's home. As a child it draws (and is grabbed) exactly as in the window.
TVisaoPagina& desenharComoNaJanela(QWidget& moldura)
{
    const TMedidasJanela medidas = MedirJanela(TelaProjeto);
    moldura.setAttribute(Qt::WA_DontShowOnScreen);
    moldura.setFont(TAparencia::fonte(11));
    moldura.setGeometry(QRect(QPoint(0, 0), TelaProjeto));
    auto* visao = new TVisaoPagina(&moldura);
    visao->setGeometry(medidas.Quadro.adjusted(0, 0, 0, -medidas.AlturaStatus));
    visao->aplicarJanela(medidas);
    moldura.show();
    return *visao;
}

/// The screenful on view as a picture stamped with the refresh's time, handed to `fila`: drawn here (widgets
/// live on this thread), encoded on the queue's pool. Encoded in memory first: a PNG writer that meets a full
/// disk half-way loses its copy of the picture, while a failed write of finished bytes is only a failed write.
bool gravarPng(TGravacaoEmOrdem& fila, const QString& caminho, TVisaoPagina& visao, const QDateTime& atualizadoEm)
{
    visao.avisos()->definirAtualizacao(
        QStringLiteral("Atualizado às %1").arg(QLocale().toString(atualizadoEm.time(), QLocale::ShortFormat)));
    // Texts just set (the band's, the header's with its movement) take their room at the layouts' next pass,
    // which a window's event loop runs before it paints: run now, the picture shows what the window would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QImage imagem
        = TExportacaoPagina::CarimbarAtualizacao(visao.grab().toImage(), visao.faixa()->geometry(), atualizadoEm);
    return fila.adicionar(caminho, [imagem = std::move(imagem), caminho]() -> std::optional<QByteArray> {
        QByteArray bytes;
        QBuffer memoria(&bytes);
        if (!memoria.open(QIODevice::WriteOnly) || !imagem.save(&memoria, "PNG")) {
            std::fprintf(stderr, "cannot encode the picture %s\n", qPrintable(QFileInfo(caminho).fileName()));
            return std::nullopt;
        }
        return bytes;
    });
}

/// The screen `tela` with the andon as the window would show it.
TTelaSetor comAndon(TTelaSetor tela, const TPainel& painel)
{
    tela.Andon = painel.andon();
    return tela;
}

/// The factory's summary: its CSV and a picture per screenful, as the window shows it first in the rotation.
bool gravarResumo(TGravacaoEmOrdem& fila, const QDir& pasta, const TInstantaneoPaginas& paginas, TVisaoPagina& visao,
    const TPainel& painel, double alturaMaiuscula, QStringList& escritos)
{
    const std::shared_ptr<const TMovimentoResumo> movimento = painel.movimento();
    if (!fila.adicionar(pasta.filePath(TExportacaoPagina::NomeCsvResumo()), [resumo = paginas.resumo(), movimento] {
            return TExportacaoPagina::ConteudoCsvResumo(*resumo, movimento.get());
        }))
        return false;
    escritos << TExportacaoPagina::NomeCsvResumo();
    const int telas = paginas.disposicaoResumo(TelaProjeto, alturaMaiuscula)->quantidadeTelas();
    for (int tela = 1; tela <= telas; ++tela) {
        visao.exibir(comAndon(paginas.telaResumo(tela, TelaProjeto, alturaMaiuscula), painel));
        const QString png = TExportacaoPagina::NomePngResumo(tela);
        if (!gravarPng(fila, pasta.filePath(png), visao, painel.ultimaAtualizacao()))
            return false;
        escritos << png;
    }
    return true;
}

/// The day's history of every sector, from the history's file as it stands (the export adds nothing to it;
/// without the file there is no history to write). A file that cannot be read costs a warning, never the
/// export.
bool gravarHistorico(TGravacaoEmOrdem& fila, const QDir& pasta, const QString& arquivo, int dias, QStringList& escritos)
{
    if (!QFileInfo::exists(arquivo))
        return true;
    const QDateTime agora = QDateTime::currentDateTime();
    TResultado<std::vector<TEntradaHistorico>> lidas
        = TBancoHistorico(arquivo, dias, true).ler(QString(), agora.date().startOfDay(), agora.addSecs(1), 10'000'000);
    if (!lidas) {
        std::fprintf(stderr, "%s\n", qPrintable(lidas.falha().texto));
        return true;
    }
    if (!fila.adicionar(pasta.filePath(TCsvHistorico::Nome()),
            [entradas = std::move(lidas.valor())] { return TCsvHistorico::Conteudo(entradas); }))
        return false;
    escritos << TCsvHistorico::Nome();
    return true;
}
/// A history that does not answer by then (a slow disk, another program's long write) leaves the movement out.
constexpr int esperaMovimentoMs = 10'000;

int interrompido(int sinal)
{
    std::fprintf(stderr, "export interrupted by signal %d: not every page was written\n", sinal);
    return TSinaisParada::statusInterrompido(sinal);
}
} // namespace

int TExportacao::executar(const TOpcoesPrograma& opcoes, TSinaisParada* sinais)
{
    const QDir pasta(opcoes.pastaExportacao);
    if (!QDir().mkpath(pasta.absolutePath())) {
        std::fprintf(stderr, "cannot create the folder %s\n", qPrintable(pasta.absolutePath()));
        return 1;
    }

    TPainel painel(opcoes, QStringLiteral("export"));
    bool falhou = false;
    painel.Erros().setInterceptador([&falhou](const QString& texto, TRelatorErros::Tipo tipo) {
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
        // A warning says which value was used instead; only errors fail the export.
        falhou = falhou || tipo == TRelatorErros::Tipo::Erro;
    });
    painel.definirArea(TelaProjeto);
    if (!painel.FormCreate())
        return 1;

    // The first refresh; stop at its end, before the rotation turns.
    QEventLoop espera;
    bool sucesso = false;
    int sinal = 0;
    QObject::connect(&painel, &TPainel::refreshTerminado, &espera, [&](bool ok) {
        painel.tmConsultaDados().setEnabled(false);
        painel.tmTempo().setEnabled(false);
        sucesso = ok;
        espera.quit();
    });
    if (sinais)
        QObject::connect(sinais, &TSinaisParada::pedidoParada, &espera, [&](int s) {
            sinal = s;
            espera.quit();
        });
    painel.comecar();
    espera.exec();
    if (sinal != 0)
        return interrompido(sinal);
    if (!sucesso || falhou)
        return 1;
    // The movement is read from the screens' history on its thread, behind the refresh.
    if (painel.historico() && !painel.movimento()) {
        QEventLoop movimento;
        QObject::connect(&painel, &TPainel::movimentoMudou, &movimento, &QEventLoop::quit);
        QTimer::singleShot(esperaMovimentoMs, &movimento, &QEventLoop::quit);
        movimento.exec();
    }

    // The pages the window turns through, cut for the design's screen.
    const std::shared_ptr<const TInstantaneoPaginas> paginas = painel.cdsProducao().paginas();
    QWidget moldura;
    TVisaoPagina& visao = desenharComoNaJanela(moldura);
    visao.definirMovimento(painel.movimento());
    const int quantidade = paginas->quantidade();
    QStringList escritos;
    // Pictures are encoded on every core the process may use, and written in order on a thread of their own;
    // a few of them in flight at most (each a whole screen until encoded).
    const int nucleos = TGravacaoEmOrdem::nucleosDisponiveis();
    TGravacaoEmOrdem fila(gravar, nucleos, nucleos + 2);
    // A stop signal: what is being written is finished, nothing after it. A failed write came first.
    const auto parar = [&fila](int s) {
        fila.abandonar();
        return fila.falhou() ? 1 : interrompido(s);
    };
    const TParametros* configuracao = painel.Configuracao();
    // The design's screen as a screen of POLEGADAS, when a distance is set.
    const double alturaMaiuscula = painel.legibilidade().alturaMaiusculaMinima();
    if (configuracao && configuracao->RESUMO && quantidade > 0
        && !gravarResumo(fila, pasta, *paginas, visao, painel, alturaMaiuscula, escritos)) {
        fila.abandonar();
        return 1;
    }
    const QString arquivoHistorico = !configuracao ? QString()
        : opcoes.arquivoHistorico                  ? *opcoes.arquivoHistorico
                                                   : configuracao->caminhoHistorico();
    if (!arquivoHistorico.isEmpty()
        && !gravarHistorico(fila, pasta, arquivoHistorico, configuracao->HISTORICO_DIAS, escritos)) {
        fila.abandonar();
        return 1;
    }
    for (int indice = 0; indice < quantidade; ++indice) {
        const int posicao = indice + 1;
        const QString codigo = paginas->setores()[size_t(indice)].codigoExibido();
        const QString csv = TExportacaoPagina::NomeCsv(posicao, quantidade, codigo);
        const std::shared_ptr<const TPaginaSetor> pagina = paginas->pagina(indice);
        if (sinais && TSinaisParada::recebido())
            return parar(TSinaisParada::recebido());
        if (!fila.adicionar(pasta.filePath(csv), [pagina] { return TExportacaoPagina::ConteudoCsv(*pagina); })) {
            fila.abandonar();
            return 1;
        }
        escritos << csv;
        // Every screenful, as the window's rotation shows them at the window's size.
        const int telas = paginas->disposicao(indice, TelaProjeto, alturaMaiuscula)->quantidadeTelas();
        for (int tela = 1; tela <= telas; ++tela) {
            visao.exibir(comAndon(paginas->tela(indice, tela, TelaProjeto, alturaMaiuscula), painel));
            const QString png = TExportacaoPagina::NomePng(posicao, quantidade, codigo, tela);
            if (sinais && TSinaisParada::recebido())
                return parar(TSinaisParada::recebido());
            if (!gravarPng(fila, pasta.filePath(png), visao, painel.ultimaAtualizacao())) {
                fila.abandonar();
                return 1;
            }
            escritos << png;
        }
    }
    if (!fila.concluir())
        return 1;
    if (!substituirAntigos(pasta, escritos))
        return 1;
    if (quantidade == 0)
        std::fprintf(stderr, "no sector has pending production in the period: no sector page written to %s\n",
            qPrintable(pasta.absolutePath()));
    else
        std::printf("%d sectors written to %s\n", quantidade, qPrintable(pasta.absolutePath()));
    return 0;
}
