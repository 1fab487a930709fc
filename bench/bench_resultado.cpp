// The cost of the result that followers read (/api/resultado.json): decoding a body as a follower does (on its
// worker thread), writing it again as the source does, and compressing it. Reads a body saved from a source:
//   curl -s http://HOST:PORT/api/resultado.json > r.json; build/bench_resultado r.json [RUNS]
#include "dashboard/TFormatoResultado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
template<typename F> qint64 mediana(int vezes, F&& f)
{
    std::vector<qint64> tempos;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        tempos.push_back(t.elapsed());
    }
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RESULT.json [RUNS]\n", argv[0]);
        return 2;
    }
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray corpo = f.readAll();
    const int vezes = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    auto lido = TFormatoResultado::decodificar(corpo);
    if (!lido) {
        std::fprintf(stderr, "%s\n", qPrintable(lido.falha().texto));
        return 1;
    }
    size_t linhas = 0;
    for (const TSetor& s : lido.valor().resultado.setores)
        linhas += s.CDS_DETALHES.size();
    const TResultadoDistribuicao& r = lido.valor().resultado;
    const TDatasResultado datas { r.DataServidor, r.DataSaidaInicial, r.DataSaidaFinal };
    QByteArray escrito;
    const qint64 decodificar = mediana(vezes, [&] { lido = TFormatoResultado::decodificar(corpo); });
    const qint64 codificar
        = mediana(vezes, [&] { escrito = TFormatoResultado::codificar(r.setores, datas, lido.valor().leitura); });
    QByteArray comprimido;
    const qint64 comprimir = mediana(vezes, [&] { comprimido = qCompress(escrito, 6); });
    std::printf("rows %zu, body %lld bytes (%.1f per row), deflated %lld bytes; medians of %d: decode %lld ms, "
                "encode %lld ms, compress %lld ms; same bytes written again: %s\n",
        linhas, qint64(corpo.size()), double(corpo.size()) / double(std::max<size_t>(1, linhas)),
        qint64(comprimido.size() - 4), vezes, decodificar, codificar, comprimir, escrito == corpo ? "yes" : "no");
    return 0;
}
