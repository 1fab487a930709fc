#include "TExportacao.h"

#include "app/TConstrutorPagina.h"
#include "app/TExportacaoPagina.h"
#include "app/TRelatorErros.h"
#include "app/TSinaisParada.h"
#include "app/TTemporizador.h"
#include "app/TVisaoPagina.h"
#include "app/TfrmPrincipal.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {
/// Writes through a temporary file that takes the final name only when everything is on disk.
bool gravar(const QString& caminho, const std::function<bool(QIODevice&)>& escrever)
{
    QSaveFile arquivo(caminho);
    errno = 0;
    if (!arquivo.open(QIODevice::WriteOnly) || !escrever(arquivo) || !arquivo.commit()) {
        // A failed write of the picture writer leaves "Unknown error"; the system's reason (a full
        // disk) is in errno.
        const int erroSistema = errno;
        const QString motivo
            = erroSistema != 0 ? QString::fromLocal8Bit(std::strerror(erroSistema)) : arquivo.errorString();
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(caminho), qPrintable(motivo));
        return false; // the temporary file goes with `arquivo`
    }
    return true;
}

bool gravar(const QString& caminho, const QByteArray& conteudo)
{
    return gravar(caminho, [&](QIODevice& d) { return d.write(conteudo) == conteudo.size(); });
}

/// Removes the export's own files of an earlier run that this run did not write.
bool removerAntigos(const QDir& pasta, const QStringList& escritos)
{
    bool ok = true;
    for (const QString& nome : pasta.entryList(QDir::Files)) {
        if (!TExportacaoPagina::NomeDaExportacao(nome) || escritos.contains(nome))
            continue;
        if (!QFile::remove(pasta.filePath(nome))) {
            std::fprintf(stderr, "cannot remove the earlier export's %s\n", qPrintable(pasta.filePath(nome)));
            ok = false;
        }
    }
    return ok;
}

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

    TfrmPrincipal janela(opcoes);
    bool falhou = false;
    janela.Erros().setInterceptador([&falhou](const QString& texto, TRelatorErros::Tipo tipo) {
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
        // A warning says which value was used instead; only errors fail the export.
        falhou = falhou || tipo == TRelatorErros::Tipo::Erro;
    });
    janela.setAttribute(Qt::WA_DontShowOnScreen);
    janela.setGeometry(0, 0, 1600, 900);
    if (!janela.FormCreate())
        return 1;

    // Showing the window runs its first refresh; stop at its end, before the rotation turns.
    QEventLoop espera;
    bool sucesso = false;
    int sinal = 0;
    QObject::connect(&janela, &TfrmPrincipal::refreshTerminado, &espera, [&](bool ok) {
        janela.tmConsultaDados().setEnabled(false);
        janela.tmTempo().setEnabled(false);
        sucesso = ok;
        espera.quit();
    });
    if (sinais)
        QObject::connect(sinais, &TSinaisParada::pedidoParada, &espera, [&](int s) {
            sinal = s;
            espera.quit();
        });
    janela.show();
    espera.exec();
    if (sinal != 0)
        return interrompido(sinal);
    if (!sucesso || falhou)
        return 1;

    const TRotacaoSetores& instantaneo = janela.cdsProducao();
    TVisaoPagina& visao = janela.visaoPagina();
    const int quantidade = int(instantaneo.setores().size());
    TConstrutorPagina construtor;
    QStringList escritos;
    int posicao = 0;
    for (const TSetor& setor : instantaneo.setores()) {
        ++posicao;
        TTelaSetor tela;
        tela.Setor = posicao - 1;
        tela.Pagina = std::make_shared<const TPaginaSetor>(construtor.MontarSetor(setor, instantaneo.DataReferencia()));
        const QString csv = TExportacaoPagina::NomeCsv(posicao, quantidade, setor.SETOR);
        if (sinais && TSinaisParada::recebido())
            return interrompido(TSinaisParada::recebido());
        if (!gravar(pasta.filePath(csv), TExportacaoPagina::ConteudoCsv(*tela.Pagina)))
            return 1;
        escritos << csv;
        // Every screenful, cut by the same rules as the window's at the window's size.
        tela.Disposicao = std::make_shared<const TDisposicaoPagina>(DisporPagina(*tela.Pagina, janela.size()));
        tela.Telas = tela.Disposicao->quantidadeTelas();
        for (tela.Tela = 1; tela.Tela <= tela.Telas; ++tela.Tela) {
            visao.exibir(tela);
            const QString png = TExportacaoPagina::NomePng(posicao, quantidade, setor.SETOR, tela.Tela);
            const QPixmap imagem = visao.grab();
            if (sinais && TSinaisParada::recebido())
                return interrompido(TSinaisParada::recebido());
            // Encoded in memory first: a PNG writer that meets a full disk half-way loses its copy of the
            // picture, while a failed write of finished bytes is only a failed write.
            QByteArray bytes;
            QBuffer memoria(&bytes);
            if (!memoria.open(QIODevice::WriteOnly) || !imagem.save(&memoria, "PNG")) {
                std::fprintf(stderr, "cannot encode the picture %s\n", qPrintable(png));
                return 1;
            }
            if (!gravar(pasta.filePath(png), [&](QIODevice& d) { return d.write(bytes) == bytes.size(); }))
                return 1;
            escritos << png;
        }
    }
    if (!removerAntigos(pasta, escritos))
        return 1;
    if (quantidade == 0)
        std::fprintf(stderr, "no sector has pending production in the period: no sector page written to %s\n",
            qPrintable(pasta.absolutePath()));
    else
        std::printf("%d sectors written to %s\n", quantidade, qPrintable(pasta.absolutePath()));
    return 0;
}
