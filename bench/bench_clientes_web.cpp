// Many HTTP clients at once against the dashboard's web server.
//
//   bench_clientes_web --port P --clients N --done FILE [--poll-ms MS]
//
// N connections kept alive, each asking in turn for the snapshot (/api/paginas.json, a few megabytes on the
// large data set), the page's state, its screenfuls, the health answer and the metrics, as browsers and a
// monitoring system would: as fast as the server answers, or with --poll-ms one request per client every MS
// milliseconds, the snapshot asked with If-None-Match as the page asks it. Stops when FILE appears (bench_pintura
// writes it when its measurement ends). An answer other than 200 or 304 (or 503 from the health answer), a connection
// lost mid-answer or refused: an error. Prints the counts and the slowest answer per path; exit status 0 when there was
// no error.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {
const QByteArray caminhos[] = { "/api/estado.json", "/api/paginas.json", "/api/telas.json?largura=1920&altura=1080",
    "/api/saude.json", "/metrics", "/api/estado.json" };

struct Totais
{
    long respostas = 0;
    long erros = 0;
    qint64 bytes = 0;
    std::map<QByteArray, double> maisLenta;
};

class Cliente : public QObject
{
public:
    Cliente(quint16 porta, int deslocamento, int pausaMs, Totais& totais)
        : m_porta(porta)
        , m_pausaMs(pausaMs)
        , m_proximo(deslocamento)
        , m_totais(totais)
    {
        connect(&m_socket, &QTcpSocket::connected, this, [this] { pedir(); });
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { ler(); });
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (m_parando)
                return;
            ++m_totais.erros;
            std::fprintf(stderr, "connection error: %d %s\n", int(e), qPrintable(m_socket.errorString()));
            m_socket.abort();
            m_buffer.clear();
            m_tamanho = -1;
            QTimer::singleShot(100, this, [this] { conectar(); });
        });
        conectar();
    }
    void parar()
    {
        m_parando = true;
        m_socket.abort();
    }

private:
    void conectar() { m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_porta); }
    void pedir()
    {
        m_caminho = caminhos[m_proximo++ % std::size(caminhos)];
        m_relogio.start();
        const QByteArray condicional = m_pausaMs > 0 && !m_etag.isEmpty() && m_caminho == "/api/paginas.json"
            ? "If-None-Match: " + m_etag + "\r\n"
            : QByteArray();
        m_socket.write("GET " + m_caminho + " HTTP/1.1\r\nHost: painel\r\n" + condicional + "\r\n");
    }
    void ler()
    {
        m_buffer += m_socket.readAll();
        if (m_tamanho < 0) {
            const int fim = m_buffer.indexOf("\r\n\r\n");
            if (fim < 0)
                return;
            const QByteArray cabecalhos = m_buffer.left(fim);
            m_status = cabecalhos.mid(9, 3).toInt();
            m_tamanho = 0;
            for (const QByteArray& l : cabecalhos.split('\n')) {
                if (l.toLower().startsWith("content-length:"))
                    m_tamanho = l.mid(15).trimmed().toLongLong();
                if (l.toLower().startsWith("etag:") && m_caminho == "/api/paginas.json")
                    m_etag = l.mid(5).trimmed();
            }
            m_buffer.remove(0, fim + 4);
        }
        if (m_buffer.size() < m_tamanho)
            return;
        m_totais.bytes += m_tamanho;
        ++m_totais.respostas;
        // The health answer is 503 while the numbers count as old (a first refresh of the large data set is
        // slower than three of the benchmark's one-second intervals): an answer, not an error.
        const bool saude503 = m_status == 503 && m_caminho == "/api/saude.json";
        if (m_status != 200 && m_status != 304 && !saude503) {
            ++m_totais.erros;
            std::fprintf(stderr, "%s: status %d\n", m_caminho.constData(), m_status);
        }
        double& lenta = m_totais.maisLenta[m_caminho];
        lenta = std::max(lenta, double(m_relogio.nsecsElapsed()) / 1e6);
        m_buffer.remove(0, m_tamanho);
        m_tamanho = -1;
        if (m_pausaMs > 0)
            QTimer::singleShot(m_pausaMs, this, [this] { pedir(); });
        else
            pedir();
    }

    quint16 m_porta;
    int m_pausaMs;
    QByteArray m_etag;
    int m_proximo;
    Totais& m_totais;
    QTcpSocket m_socket;
    QByteArray m_buffer;
    QByteArray m_caminho;
    qint64 m_tamanho = -1;
    int m_status = 0;
    QElapsedTimer m_relogio;
    bool m_parando = false;
};
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    const int iPorta = int(a.indexOf(QStringLiteral("--port")));
    const int iClientes = int(a.indexOf(QStringLiteral("--clients")));
    const int iFim = int(a.indexOf(QStringLiteral("--done")));
    if (iPorta < 0 || iClientes < 0 || iFim < 0 || std::max({ iPorta, iClientes, iFim }) + 1 >= a.size()) {
        std::fprintf(stderr, "usage: bench_clientes_web --port P --clients N --done FILE [--poll-ms MS]\n");
        return 2;
    }
    const quint16 porta = quint16(a[iPorta + 1].toUInt());
    const int n = a[iClientes + 1].toInt();
    const QString fim = a[iFim + 1];
    const int iPausa = int(a.indexOf(QStringLiteral("--poll-ms")));
    const int pausaMs = iPausa >= 0 && iPausa + 1 < a.size() ? a[iPausa + 1].toInt() : 0;
    Totais totais;
    std::vector<std::unique_ptr<Cliente>> clientes;
    for (int i = 0; i < n; ++i)
        clientes.push_back(std::make_unique<Cliente>(porta, i, pausaMs, totais));
    QElapsedTimer relogio;
    relogio.start();
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (QFileInfo::exists(fim)) {
            for (auto& c : clientes)
                c->parar();
            QCoreApplication::quit();
        }
    });
    vigia.start(100);
    QCoreApplication::exec();
    const double segundos = double(relogio.elapsed()) / 1000.0;
    std::printf("%d clients, %.0f s: %ld answers (%.0f/s), %.1f MB, %ld errors\n", n, segundos, totais.respostas,
        double(totais.respostas) / segundos, double(totais.bytes) / 1e6, totais.erros);
    for (const auto& [caminho, ms] : totais.maisLenta)
        std::printf("  slowest %-45s %8.1f ms\n", caminho.constData(), ms);
    return totais.erros == 0 && totais.respostas > 0 ? 0 : 1;
}
