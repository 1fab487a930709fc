#include "core/Memoria.h"
#include "core/Registro.h"
#include "dashboard/TOpcoesPrograma.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "gui/TfrmPrincipal.h"
#include "main/TExportacao.h"
#include "main/TModoServidor.h"
#include "main/TSinaisParada.h"
#include "main/TVerificacao.h"
#include "pages/TAparencia.h"
#include "settings/TConfiguracaoWeb.h"
#include "settings/TParametros.h"
#include "settings/TTextosConfiguracoes.h"
#include "web/TEspelhoPainel.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
QString pastaDoExecutavel(const char* argv0)
{
    // Before QApplication exists: /proc knows the real file even when started through a link.
    const QFileInfo proprio(QStringLiteral("/proc/self/exe"));
    const QString alvo = proprio.symLinkTarget();
    return QFileInfo(alvo.isEmpty() ? QString::fromLocal8Bit(argv0) : alvo).absolutePath();
}

void escolherLocalidade()
{
    // The factory's machines speak pt_BR. A bare C/POSIX locale would show "3 Feb 2025" and no digit
    // grouping, so there the dashboard formats as pt_BR does.
    const QLocale sistema = QLocale::system();
    if (sistema.language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}
} // namespace

int main(int argc, char* argv[])
{
    // Before any thread exists, the database client library's included: see TSinaisParada.
    TSinaisParada::bloquear();
    LimitarHeap();
    // A closed pipe on standard error (a log reader gone) is a failed write, not the end of the server.
    std::signal(SIGPIPE, SIG_IGN);
    Registro::definirFormato();
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    TOpcoesPrograma opcoes;
    if (const auto erro = TOpcoesPrograma::interpretar(argumentos, pastaDoExecutavel(argv[0]), opcoes)) {
        std::fprintf(stderr, "varquelin: %s\n\n%s", qPrintable(*erro), qPrintable(TOpcoesPrograma::textoAjuda()));
        return 2;
    }
    if (opcoes.ajuda) {
        std::printf("%s", qPrintable(TOpcoesPrograma::textoAjuda()));
        return 0;
    }
    if (opcoes.documento != TOpcoesPrograma::TDocumento::Nenhum) {
        const QString documento = opcoes.documento == TOpcoesPrograma::TDocumento::Markdown
            ? TTextosConfiguracoes::markdown()
            : TTextosConfiguracoes::manual();
        std::fputs(documento.toUtf8().constData(), stdout);
        return 0;
    }
    const bool exportando = !opcoes.pastaExportacao.isEmpty();
    if ((exportando || opcoes.servir || opcoes.verificar) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The window and the export draw with widgets; --serve and --check have none, and fonts only need a
    // Gui application (on the offscreen platform chosen above).
    std::unique_ptr<QGuiApplication> app;
    if (opcoes.servir || opcoes.verificar)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Varquelin"));
    QGuiApplication::setFont(TAparencia::fonte(8));
    escolherLocalidade();

    // The window's close waits at most a few seconds for a run in progress (TExecutorDistribuicao).
    constexpr std::chrono::milliseconds prazoParada(4500);
    if (exportando || opcoes.verificar) {
        // An interrupted one-shot mode is a failed one; the export leaves no unfinished file (TExportacao).
        TSinaisParada sinais(
            &TSinaisParada::statusInterrompido, opcoes.verificar ? std::chrono::milliseconds(0) : prazoParada);
        return exportando ? TExportacao::executar(opcoes, &sinais) : TVerificacao::executarNaConsole(opcoes);
    }

    // Window and serving modes: a stop signal ends the program as closing the window does, status 0.
    TSinaisParada sinais([](int) { return 0; }, prazoParada);
    if (opcoes.servir) {
        QObject::connect(&sinais, &TSinaisParada::pedidoParada, app.get(), [] { QCoreApplication::exit(0); });
        return TModoServidor::executar(opcoes);
    }
    TfrmPrincipal janela(opcoes);
    TPainel& painel = janela.painel();
    TEspelhoPainel espelho(painel, QStringLiteral("janela"));
    const TConfiguracaoWeb& web = painel.ConfiguracaoWeb();
    for (const QString& aviso : web.Avisos)
        painel.Erros().reportar(aviso, TRelatorErros::Tipo::Aviso);
    for (const QString& aviso : web.AvisosFrota)
        painel.Erros().reportar(aviso, TRelatorErros::Tipo::Aviso);
    if (web.ligado()) {
        espelho.servidor().definirFrota(web.FROTA);
        // The dashboard runs on without its web mirror; the box says why.
        if (const auto erro = espelho.iniciar(web.endereco(), web.PORTA)) {
            qCWarning(lcApp).noquote() << Registro::umaLinha(*erro);
            painel.Erros().reportar(*erro);
        }
    }
    QObject::connect(&sinais, &TSinaisParada::pedidoParada, &janela, [&janela] {
        janela.close();
        QCoreApplication::exit(0);
    });
    janela.FormCreate();
    janela.show();
    return QApplication::exec();
}
