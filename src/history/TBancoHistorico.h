#pragma once

#include "core/TResultado.h"
#include "history/TRegistroHistorico.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

class QSqlQuery;

/// The history's SQLite file, used from one thread at a time (the thread that made it): the writer's
/// thread, or a reader of its own. Each opens its own connection; SQLite's write-ahead log lets readers go
/// on while a writer commits, and the busy timeout lets two programs on one file take turns.
///
/// A file that is not a database, or fails its check, is moved aside (renamed with the time) and started
/// anew; any other failure (no such folder, no permission, a full disk) is handed back as a TFalha naming
/// the file, and the next call tries again.
class TBancoHistorico
{
public:
    /// Every refresh is kept for this many days; older ones are thinned to one per sector and hour.
    static constexpr int diasCompletos = 14;
    /// How long a connection waits for another program's write before it gives up.
    static constexpr int esperaMs = 5000;

    /// Opens nothing yet. `dias`: refreshes older than that are deleted (at least 1).
    TBancoHistorico(QString caminho, int dias, bool somenteLeitura = false);
    ~TBancoHistorico();
    Q_DISABLE_COPY_MOVE(TBancoHistorico)

    const QString& caminho() const { return m_caminho; }

    /// One refresh in one transaction, then the thinning and the deletion as of its time (`Hora` is the
    /// clock these go by, so that a test can run a year in seconds).
    TResultado<void> gravar(const TRegistroHistorico& registro);
    /// The entries from `desde` (inclusive) to `ate` (exclusive), oldest first, of sector `setor` (empty:
    /// every sector), at most `limite` of them.
    TResultado<std::vector<TEntradaHistorico>> ler(
        const QString& setor, const QDateTime& desde, const QDateTime& ate, int limite) const;
    /// The file a corrupt one was moved to in this object's life (empty: none).
    const QString& movidoPara() const { return m_movidoPara; }

private:
    struct TErroAbertura
    {
        QString passo;
        QString texto;
        bool danificado = false;
        bool ocupado = false;
    };
    TResultado<void> abrir() const;
    /// One attempt, its connection's handles gone when it returns (so that it can be closed or moved).
    std::optional<TErroAbertura> tentarAbrir() const;
    /// SQLite's quick check: nothing when it passes, else its text and whether the file is damaged.
    static std::optional<std::pair<QString, bool>> verificar(QSqlQuery& q);
    void fechar() const;
    /// `danificado`: the failure's code says the file is damaged.
    TResultado<void> gravarAberto(const TRegistroHistorico& registro, bool& danificado);
    /// Whether SQLite's code says the file is no database or a damaged one.
    static bool corrompido(const QString& codigoNativo);
    /// Whether it says another connection holds the file.
    static bool ocupado(const QString& codigoNativo);
    TFalha falha(const QString& passo, const QString& erro) const;
    /// Renames the file (and its log) aside; the text of what was done, for the warning.
    QString moverCorrompido() const;

    QString m_caminho;
    QString m_conexao;
    int m_dias = 1;
    bool m_somenteLeitura = false;
    mutable bool m_aberto = false;
    mutable QString m_movidoPara;
    /// Everything older than this has been thinned in this object's life.
    qint64 m_desbastadoAte = 0;
};
