/*
 * Keeps the recorded refreshes in a SQLite file through Qt's SQL classes, one named connection per
 * object. A write or a read first goes through `abrir`, which retries while the file is busy and,
 * for a writer, sets a damaged file aside once; `gravarAberto` then stores a refresh and prunes
 * old rows in a single transaction. Errors travel as SQLite's native codes, and those codes decide
 * between waiting, moving the file and handing back a TFalha. A failure handed back closes the
 * connection, so the next call opens and checks the file again. Queries must be destroyed before
 * `fechar`, because Qt cannot cleanly remove a connection still in use.
 */
#include "TBancoHistorico.h"

#include <QAtomicInteger>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimeZone>
#include <QVariant>

namespace {
// 3,600,000 ms, the same hour the thinning statements write out as 3600000; the two must stay
// equal.
constexpr qint64 msPorHora = 3600 * 1000;
constexpr qint64 msPorDia = 24 * msPorHora;

// Qt's connection names are global to the process, so each object takes a number of its own.
// Relaxed order is enough: only uniqueness matters.
QAtomicInteger<quint64> conexoes;

// The counts are kept as the exact texts the summary gives (TPares::texto), never as REAL.
const char* const esquema[] = {
    "CREATE TABLE IF NOT EXISTS atualizacao (hora INTEGER PRIMARY KEY, data_base TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS setor (hora INTEGER NOT NULL, codigo TEXT NOT NULL, atrasado TEXT NOT NULL, "
    "hoje TEXT NOT NULL, a_seguir TEXT NOT NULL, total TEXT NOT NULL, PRIMARY KEY (codigo, hora)) WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS setor_hora ON setor (hora)",
};

// Text and code are copied out at the moment of failure, since the next statement on the same
// query replaces `lastError`.
struct TErroSql
{
    QString texto;
    QString codigo;
};

std::optional<TErroSql> executar(QSqlQuery& q, const QString& sql)
{
    if (q.exec(sql))
        return std::nullopt;
    return TErroSql { q.lastError().text(), q.lastError().nativeErrorCode() };
}

std::optional<TErroSql> executar(QSqlQuery& q)
{
    if (q.exec())
        return std::nullopt;
    return TErroSql { q.lastError().text(), q.lastError().nativeErrorCode() };
}
} // namespace

// `dias` of 0 or less becomes 1, which keeps the deletion limit a full day behind the refresh
// being written, so a write never deletes its own rows.
TBancoHistorico::TBancoHistorico(QString caminho, int dias, bool somenteLeitura)
    : m_caminho(std::move(caminho))
    , m_conexao(QStringLiteral("varquelin-historico-%1").arg(conexoes.fetchAndAddRelaxed(1)))
    , m_dias(std::max(1, dias))
    , m_somenteLeitura(somenteLeitura)
{
}

TBancoHistorico::~TBancoHistorico()
{
    fechar();
}

// Does nothing when the connection is not registered, so every failure path and the destructor may
// call it. The `false` stops Qt from reopening the connection just to close it, and the temporary
// handle is gone before `removeDatabase` runs.
void TBancoHistorico::fechar() const
{
    if (!QSqlDatabase::contains(m_conexao))
        return;
    QSqlDatabase::database(m_conexao, false).close();
    QSqlDatabase::removeDatabase(m_conexao);
    m_aberto = false;
}

// Extended codes carry the primary one in their low byte: 261 & 0xff is 5, so it counts as busy. A
// text that is no number leaves `ok` false and matches nothing.
bool TBancoHistorico::ocupado(const QString& codigoNativo)
{
    bool ok = false;
    const int codigo = codigoNativo.toInt(&ok) & 0xff;
    // SQLITE_BUSY and SQLITE_LOCKED.
    return ok && (codigo == 5 || codigo == 6);
}

// The same masking: 267 & 0xff is 11, damaged. I/O, permission and disk-full codes fall outside,
// so they never cause the file to be moved.
bool TBancoHistorico::corrompido(const QString& codigoNativo)
{
    bool ok = false;
    const int codigo = codigoNativo.toInt(&ok) & 0xff;
    // SQLITE_CORRUPT and SQLITE_NOTADB.
    return ok && (codigo == 11 || codigo == 26);
}

TFalha TBancoHistorico::falha(const QString& passo, const QString& erro) const
{
    return TFalha { QStringLiteral("Histórico %1: %2 (%3).").arg(QDir::toNativeSeparators(m_caminho), passo, erro),
        false, {} };
}

// The connection closes first, as an open file may not be renamed on Windows. The write-ahead log
// takes the matching new name, because SQLite pairs a log with its database by name; the `-shm`
// index can be rebuilt from the log and is dropped.
QString TBancoHistorico::moverCorrompido() const
{
    fechar();
    const QString destino = m_caminho + QStringLiteral(".corrompido-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::rename(m_caminho, destino);
    QFile::rename(m_caminho + QStringLiteral("-wal"), destino + QStringLiteral("-wal"));
    QFile::remove(m_caminho + QStringLiteral("-shm"));
    m_movidoPara = destino;
    return destino;
}

// The order matters: journal mode, then the check, then the tables, so that none are created in a
// file that failed its check. A read-only connection skips both steps that write.
std::optional<TBancoHistorico::TErroAbertura> TBancoHistorico::tentarAbrir() const
{
    QSqlDatabase db = QSqlDatabase::contains(m_conexao)
        ? QSqlDatabase::database(m_conexao, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexao);
    db.setDatabaseName(m_caminho);
    // Connect options count only when set before `open`. A writer gets
    // `QSQLITE_BUSY_TIMEOUT=5000`, a reader the same followed by `;QSQLITE_OPEN_READONLY`.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                             .arg(esperaMs)
                             .arg(m_somenteLeitura ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    // Not marked as damaged: SQLite reads the content lazily, so a file that is no database
    // usually opens and fails at the first statement instead.
    if (!db.open())
        return TErroAbertura { QStringLiteral("o arquivo não abre"), db.lastError().text(), false };
    QSqlQuery q(db);
    std::optional<TErroSql> erro;
    if (!m_somenteLeitura) {
        erro = executar(q, QStringLiteral("PRAGMA journal_mode=WAL"));
        // A committed refresh survives the program's death; only a power cut may lose the last ones.
        if (!erro)
            erro = executar(q, QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    bool danificado = erro && corrompido(erro->codigo);
    if (!erro) {
        if (const auto resultado = verificar(q); resultado.has_value()) {
            danificado = resultado->second;
            erro = TErroSql { resultado->first, {} };
        }
    }
    if (!erro && !m_somenteLeitura)
        for (const char* sql : esquema)
            if ((erro = executar(q, QLatin1String(sql))))
                break;
    if (erro)
        return TErroAbertura { QStringLiteral("o arquivo não pode ser usado"), erro->texto, danificado,
            ocupado(erro->codigo) };
    return std::nullopt;
}

// Only the first row is read: `ok`, or the first problem found. No row or another text means
// damage; a statement that fails means damage only if its code says so, so a lock does not condemn
// the file.
std::optional<std::pair<QString, bool>> TBancoHistorico::verificar(QSqlQuery& q)
{
    if (const auto erro = executar(q, QStringLiteral("PRAGMA quick_check")))
        return std::pair { erro->texto, corrompido(erro->codigo) };
    if (!q.next())
        return std::pair { QStringLiteral("quick_check: no answer"), true };
    if (const QString r = q.value(0).toString(); r != QLatin1String("ok"))
        return std::pair { QStringLiteral("quick_check: ") + r, true };
    return std::nullopt;
}

// Returns at once while `m_aberto` holds, so the check runs once per connection and not at every
// call.
TResultado<void> TBancoHistorico::abrir() const
{
    if (m_aberto)
        return {};
    QElapsedTimer espera;
    espera.start();
    for (int tentativa = 0;; ++tentativa) {
        const std::optional<TErroAbertura> erro = tentarAbrir();
        // Turning on the log and making the tables take the file for a moment: another program doing the
        // same gets SQLITE_BUSY without the busy handler; it waits here, on the history's own thread.
        if (erro && erro->ocupado && espera.elapsed() < esperaMs) {
            fechar();
            QThread::msleep(20);
            // Cancels the loop's increment: waiting does not use up the single chance to move a
            // damaged file aside, which needs `tentativa` 0.
            --tentativa;
            continue;
        }
        if (!erro) {
            m_aberto = true;
            return {};
        }
        // Only a writer moves the file, and only once; if the new file is found damaged too, the
        // error goes back to the caller instead of looping.
        if (erro->danificado && !m_somenteLeitura && tentativa == 0) {
            moverCorrompido();
            continue;
        }
        fechar();
        return falha(erro->passo, erro->texto);
    }
}

// At most two rounds: a write that fails on a damaged file moves it aside, and the second round
// opens a new one and writes the same refresh there.
TResultado<void> TBancoHistorico::gravar(const TRegistroHistorico& registro)
{
    for (int tentativa = 0;; ++tentativa) {
        if (TResultado<void> aberto = abrir(); !aberto)
            return aberto;
        bool danificado = false;
        const TResultado<void> gravado = gravarAberto(registro, danificado);
        if (gravado)
            return gravado;
        // The query lives in this block so that it is gone before the connection is closed or the
        // file moved below.
        if (!danificado) {
            // A damage the write did not name (an I/O error, say) is looked for once.
            QSqlQuery q(QSqlDatabase::database(m_conexao, false));
            const auto resultado = verificar(q);
            danificado = resultado && resultado->second;
        }
        if (!danificado || tentativa > 0) {
            fechar();
            return gravado;
        }
        // Moved aside once, then written to a new file.
        moverCorrompido();
    }
}

// Needs a connection opened by `abrir`. Rows, thinning and deletion commit together or not at all,
// and `danificado` is set only by failures after the transaction began.
TResultado<void> TBancoHistorico::gravarAberto(const TRegistroHistorico& registro, bool& danificado)
{
    QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    QSqlQuery q(db);
    const qint64 hora = registro.Hora.toMSecsSinceEpoch();
    // Rolls back with a query of its own, then reads the damage from the code that caused the
    // failure, not from the rollback's result.
    const auto desfazer = [&](const TErroSql& erro) -> TResultado<void> {
        QSqlQuery r(db);
        r.exec(QStringLiteral("ROLLBACK"));
        danificado = corrompido(erro.codigo);
        return falha(QStringLiteral("a atualização não foi gravada"), erro.texto);
    };
    // IMMEDIATE: the write lock is taken (or waited for) at once, so two programs never deadlock on it.
    if (const auto erro = executar(q, QStringLiteral("BEGIN IMMEDIATE")))
        return falha(QStringLiteral("a atualização não foi gravada"), erro->texto);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO atualizacao (hora, data_base) VALUES (?, ?)"));
    q.addBindValue(hora);
    q.addBindValue(registro.DataBase.data().toString(Qt::ISODate));
    if (const auto erro = executar(q))
        return desfazer(*erro);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO setor (hora, codigo, atrasado, hoje, a_seguir, total) "
                             "VALUES (?, ?, ?, ?, ?, ?)"));
    // Prepared once and run per sector: after each `exec`, `addBindValue` starts again at the
    // first placeholder.
    for (const TSetorHistorico& s : registro.Setores) {
        q.addBindValue(hora);
        q.addBindValue(s.Codigo);
        q.addBindValue(s.Atrasado);
        q.addBindValue(s.Hoje);
        q.addBindValue(s.ASeguir);
        q.addBindValue(s.Total);
        if (const auto erro = executar(q))
            return desfazer(*erro);
    }
    // Once an hour of the history's clock (and once per start): the hours past the first days keep one
    // refresh per sector, the last of the hour. The days past the limit go at every refresh (an index
    // look-up when there is nothing to delete).
    const qint64 limiteDesbaste = (hora - diasCompletos * msPorDia) / msPorHora * msPorHora;
    // With a refresh 1000 h 25 min after the epoch, the limit is 664 h (336 h back, rounded down).
    // One at 1000 h 55 min gives 664 again and skips the thinning; one at 1001 h 5 min gives 665
    // and thins only that hour. The first write of an object starts from 0.
    const bool desbastar = limiteDesbaste > m_desbastadoAte;
    {
        // Order matters: thinning `setor` first leaves some refreshes without sectors, and the
        // second statement removes those unless they are the last of their hour. Of a sector's
        // rows at 5, 35 and 50 minutes past, only the one at 50 stays.
        const QString passos[] = {
            QStringLiteral("DELETE FROM setor WHERE hora >= :desde AND hora < :ate AND hora < (SELECT MAX(s.hora) "
                           "FROM setor s WHERE s.codigo = setor.codigo AND s.hora >= setor.hora - setor.hora % 3600000 "
                           "AND s.hora < setor.hora - setor.hora % 3600000 + 3600000)"),
            QStringLiteral("DELETE FROM atualizacao WHERE hora >= :desde AND hora < :ate AND NOT EXISTS (SELECT 1 "
                           "FROM setor s WHERE s.hora = atualizacao.hora) AND hora < (SELECT MAX(a.hora) FROM "
                           "atualizacao a WHERE a.hora >= atualizacao.hora - atualizacao.hora % 3600000 AND a.hora < "
                           "atualizacao.hora - atualizacao.hora % 3600000 + 3600000)"),
            QStringLiteral("DELETE FROM setor WHERE hora < :limite"),
            QStringLiteral("DELETE FROM atualizacao WHERE hora < :limite"),
        };
        const qint64 limite = hora - qint64(m_dias) * msPorDia;
        for (const QString& sql : passos) {
            // The placeholder's name tells the hourly thinning from the deletion by age, which
            // runs at every refresh.
            const bool doDesbaste = sql.contains(QLatin1String(":desde"));
            if (doDesbaste && !desbastar)
                continue;
            q.prepare(sql);
            if (doDesbaste) {
                q.bindValue(QStringLiteral(":desde"), m_desbastadoAte);
                q.bindValue(QStringLiteral(":ate"), limiteDesbaste);
            } else
                q.bindValue(QStringLiteral(":limite"), limite);
            if (const auto erro = executar(q))
                return desfazer(*erro);
        }
    }
    if (const auto erro = executar(q, QStringLiteral("COMMIT")))
        return desfazer(*erro);
    // Moved only after the commit: after a rollback those hours are still unthinned and must be
    // taken again.
    if (desbastar)
        m_desbastadoAte = limiteDesbaste;
    return {};
}

TResultado<std::vector<TEntradaHistorico>> TBancoHistorico::ler(
    const QString& setor, const QDateTime& desde, const QDateTime& ate, int limite) const
{
    // A reader cannot create the file, so before the first write it reports an empty history, not
    // an error.
    if (m_somenteLeitura && !QFileInfo::exists(m_caminho))
        return std::vector<TEntradaHistorico> {};
    if (TResultado<void> aberto = abrir(); !aberto)
        return aberto.falha();
    std::vector<TEntradaHistorico> entradas;
    std::optional<TErroSql> erro;
    {
        QSqlQuery q(QSqlDatabase::database(m_conexao, false));
        q.setForwardOnly(true);
        // One sector reads a range of the primary key; all of them a range of the time index.
        q.prepare(setor.isEmpty()
                ? QStringLiteral("SELECT hora, codigo, atrasado, hoje, a_seguir, total FROM setor "
                                 "WHERE hora >= ? AND hora < ? ORDER BY hora, codigo LIMIT ?")
                : QStringLiteral("SELECT hora, codigo, atrasado, hoje, a_seguir, total FROM setor "
                                 "WHERE codigo = ? AND hora >= ? AND hora < ? ORDER BY hora LIMIT ?"));
        // The sector's placeholder comes first in its statement, so it must be bound before the
        // times.
        if (!setor.isEmpty())
            q.addBindValue(setor);
        q.addBindValue(desde.toMSecsSinceEpoch());
        q.addBindValue(ate.toMSecsSinceEpoch());
        q.addBindValue(limite);
        erro = executar(q);
        while (!erro && q.next())
            entradas.push_back({ QDateTime::fromMSecsSinceEpoch(q.value(0).toLongLong(), QTimeZone::utc()),
                { q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                    q.value(5).toString() } });
    }
    // The query's scope has ended, so the connection can be removed here.
    if (erro) {
        fechar();
        return falha(QStringLiteral("o histórico não pôde ser lido"), erro->texto);
    }
    return entradas;
}
