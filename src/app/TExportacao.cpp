#include "TExportacao.h"

#include "app/TConstrutorPagina.h"
#include "app/TExportacaoPagina.h"
#include "app/TRelatorErros.h"
#include "app/TTemporizador.h"
#include "app/TVisaoPagina.h"
#include "app/TfrmPrincipal.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <cstdio>

namespace {
bool gravar(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(conteudo) != conteudo.size()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(caminho), qPrintable(arquivo.errorString()));
        return false;
    }
    return true;
}
} // namespace

int TExportacao::executar(const TOpcoesPrograma& opcoes)
{
    const QDir pasta(opcoes.pastaExportacao);
    if (!QDir().mkpath(pasta.absolutePath())) {
        std::fprintf(stderr, "cannot create the folder %s\n", qPrintable(pasta.absolutePath()));
        return 1;
    }

    TfrmPrincipal janela(opcoes);
    bool falhou = false;
    janela.Erros().setInterceptador([&falhou](const QString& texto, TRelatorErros::Tipo) {
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
        falhou = true;
    });
    janela.setAttribute(Qt::WA_DontShowOnScreen);
    janela.setGeometry(0, 0, 1600, 900);
    if (!janela.FormCreate())
        return 1;

    // Showing the window runs its first refresh; stop at its end, before the rotation turns.
    QEventLoop espera;
    bool sucesso = false;
    QObject::connect(&janela, &TfrmPrincipal::refreshTerminado, &espera, [&](bool ok) {
        janela.tmConsultaDados().setEnabled(false);
        janela.tmTempo().setEnabled(false);
        sucesso = ok;
        espera.quit();
    });
    janela.show();
    espera.exec();
    if (!sucesso || falhou)
        return 1;

    const TRotacaoSetores& instantaneo = janela.cdsProducao();
    TVisaoPagina& visao = janela.visaoPagina();
    TConstrutorPagina construtor;
    int posicao = 0;
    for (const TSetor& setor : instantaneo.setores()) {
        ++posicao;
        TTelaSetor tela;
        tela.Setor = posicao - 1;
        tela.Pagina = std::make_shared<const TPaginaSetor>(construtor.MontarSetor(setor, instantaneo.DataReferencia()));
        if (!gravar(pasta.filePath(TExportacaoPagina::NomeCsv(posicao, setor.SETOR)),
                TExportacaoPagina::ConteudoCsv(*tela.Pagina)))
            return 1;
        // Every screenful, cut by the same rules as the window's at the window's size.
        tela.Disposicao = std::make_shared<const TDisposicaoPagina>(DisporPagina(*tela.Pagina, janela.size()));
        tela.Telas = tela.Disposicao->quantidadeTelas();
        for (tela.Tela = 1; tela.Tela <= tela.Telas; ++tela.Tela) {
            visao.exibir(tela);
            const QString png = pasta.filePath(TExportacaoPagina::NomePng(posicao, setor.SETOR, tela.Tela));
            if (!visao.grab().save(png, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
                return 1;
            }
        }
    }
    std::printf("%d sectors written to %s\n", posicao, qPrintable(pasta.absolutePath()));
    return 0;
}
