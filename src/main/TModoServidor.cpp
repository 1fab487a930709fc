/*
 * Serves the dashboard to browsers from a process with no window: it builds the panel, sends its
 * errors to standard error, attaches the web mirror and then stays in the Qt event loop. The
 * warnings of the web settings are printed before the check that the server is on, so they show
 * even when it is off. The listener starts before `FormCreate` and `comecar`, so an address that
 * cannot be bound ends the run before either is called.
 */
#include "TModoServidor.h"

#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "pages/TDisposicaoPagina.h"
#include "settings/TConfiguracaoWeb.h"
#include "web/TEspelhoPainel.h"

#include <QCoreApplication>
#include <cstdio>

int TModoServidor::executar(const TOpcoesPrograma& opcoes)
{
    // The same start-up, refresh and rotation as on a screen, with no window: screenfuls are cut for a
    // screen of the design's size.
    TPainel painel(opcoes, QStringLiteral("serve"));
    painel.definirArea(TelaProjeto);
    const TConfiguracaoWeb& web = painel.ConfiguracaoWeb();
    for (const QString& aviso : web.Avisos)
        std::fprintf(stderr, "%s\n", aviso.toLocal8Bit().constData());
    if (!web.ligado()) {
        std::fprintf(stderr,
            "varquelin --serve: the web server is off. Set PORTA (and ENDERECO, default 127.0.0.1) in section "
            "[WEB] of %s.\n",
            qPrintable(opcoes.arquivoConfiguracao));
        return 2;
    }

    // The last error text written, shared by the two lambdas below. A successful refresh empties
    // it: with A, A, success, A the text is written twice.
    QString ultimo;
    painel.Erros().setInterceptador([&ultimo](const QString& texto, TRelatorErros::Tipo) {
        // A repeated error is written once, not once per retry.
        if (texto == ultimo)
            return;
        ultimo = texto;
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    });
    TEspelhoPainel espelho(painel, QStringLiteral("servidor"));
    QObject::connect(&painel, &TPainel::refreshTerminado, &painel, [&ultimo](bool sucesso) {
        if (sucesso)
            ultimo.clear();
    });
    for (const QString& aviso : web.AvisosFrota)
        std::fprintf(stderr, "%s\n", aviso.toLocal8Bit().constData());
    espelho.servidor().definirFrota(web.FROTA);
    if (const auto erro = espelho.iniciar(web.endereco(), web.PORTA)) {
        std::fprintf(stderr, "varquelin --serve: %s\n", erro->toLocal8Bit().constData());
        return 1;
    }
    // An IPv6 address needs brackets in a URL: ::1 is printed as [::1].
    std::printf("varquelin: serving http://%s:%u/\n",
        qPrintable(web.endereco().protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(web.ENDERECO)
                                                                              : web.ENDERECO),
        unsigned(espelho.servidor().porta()));
    // Standard output to a pipe or file is fully buffered, so without the flush the address would
    // stay unseen while the event loop runs.
    std::fflush(stdout);
    painel.FormCreate();
    painel.comecar();
    return QCoreApplication::exec();
}
