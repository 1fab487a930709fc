#include "TModoServidor.h"

#include "dashboard/TRelatorErros.h"
#include "gui/TfrmPrincipal.h"
#include "settings/TConfiguracaoWeb.h"
#include "web/TEspelhoJanela.h"

#include <QApplication>
#include <cstdio>

int TModoServidor::executar(const TOpcoesPrograma& opcoes)
{
    const TConfiguracaoWeb web = TConfiguracaoWeb::ler(opcoes.arquivoConfiguracao);
    for (const QString& aviso : web.Avisos)
        std::fprintf(stderr, "%s\n", aviso.toLocal8Bit().constData());
    if (!web.ligado()) {
        std::fprintf(stderr,
            "varquelin --serve: the web server is off. Set PORTA (and ENDERECO, default 127.0.0.1) in section "
            "[WEB] of %s.\n",
            qPrintable(opcoes.arquivoConfiguracao));
        return 2;
    }

    // The window does the work, never shown: the same start-up, refresh and rotation as on a screen.
    TfrmPrincipal janela(opcoes);
    QString ultimo;
    janela.Erros().setInterceptador([&ultimo](const QString& texto, TRelatorErros::Tipo) {
        // A repeated error is written once, not once per retry.
        if (texto == ultimo)
            return;
        ultimo = texto;
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    });
    janela.setAttribute(Qt::WA_DontShowOnScreen);
    janela.setGeometry(0, 0, 1600, 900);

    TEspelhoJanela espelho(janela, QStringLiteral("servidor"), opcoes.msPorSegundo);
    QObject::connect(&janela, &TfrmPrincipal::refreshTerminado, &janela, [&ultimo](bool sucesso) {
        if (sucesso)
            ultimo.clear();
    });
    if (const auto erro = espelho.iniciar(web.endereco(), web.PORTA)) {
        std::fprintf(stderr, "varquelin --serve: %s\n", erro->toLocal8Bit().constData());
        return 1;
    }
    std::printf("varquelin: serving http://%s:%u/\n",
        qPrintable(web.endereco().protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(web.ENDERECO)
                                                                              : web.ENDERECO),
        unsigned(espelho.servidor().porta()));
    std::fflush(stdout);
    janela.FormCreate();
    janela.show();
    return QApplication::exec();
}
