/*
 * Writes the dashboard's state to the log when it changes, so that steps repeated by timers and
 * retries don't fill it with the same line. Most methods build a text or take a flag, compare it
 * with the one kept from the call before and return silently when they match. Start-up and refresh
 * failures share one count in `falha()`, which runs on until `refreshConcluido()` reports it and
 * sets it back to zero.
 */
#include "TRegistroEstado.h"

#include "core/Registro.h"
#include "settings/TParametros.h"

#include <QFileInfo>

namespace {
QString hora(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
} // namespace

// `FormCreate()` calls this on each attempt, so the flag keeps a retried start-up from announcing
// the program again.
void TRegistroEstado::inicio(const QString& modo, const QString& arquivoConfiguracao)
{
    if (m_inicioRegistrado)
        return;
    m_inicioRegistrado = true;
    qCInfo(lcApp).noquote() << QStringLiteral("Varquelin %1 starting (%2), settings file %3")
                                   .arg(Registro::versao(), modo, arquivoConfiguracao);
}

void TRegistroEstado::configuracao(const TParametros& parametros, const QString& arquivoSenhas)
{
    const int chave = parametros.CHAVE;
    const QString senha = chave >= 1 && chave <= 4
        ? QStringLiteral("password entry %1 of %2").arg(chave).arg(arquivoSenhas)
        : QStringLiteral("no password (CHAVE=%1)").arg(chave);
    QStringList linhas { parametros.temFonte()
            ? QStringLiteral("data from the instance at %1 ([FONTE] URL), no database connection")
                  .arg(parametros.FONTE_URL)
            : QStringLiteral("database %1, user SYSDBA, %2").arg(parametros.PATH, senha) };
    // The warnings join the compared list, so a new or changed warning logs the settings line
    // again along with all of them.
    for (const QString& aviso : parametros.Avisos())
        linhas << Registro::umaLinha(aviso);
    if (linhas == m_ultimaConfiguracao)
        return;
    m_ultimaConfiguracao = linhas;
    qCInfo(lcConfiguracao).noquote() << linhas.first();
    // Starts at 1 because entry 0 is the settings line just written; the rest are warnings.
    for (qsizetype i = 1; i < linhas.size(); ++i)
        qCWarning(lcConfiguracao).noquote() << linhas[i];
}

void TRegistroEstado::bibliotecaCliente(const QString& caminho)
{
    const QFileInfo info(caminho);
    const QString real = info.canonicalFilePath();
    // The canonical path is empty when a link's target doesn't exist; then just the path as given
    // is logged.
    const QString linha = info.isSymLink() && !real.isEmpty()
        ? QStringLiteral("client library %1 -> %2").arg(caminho, real)
        : QStringLiteral("client library %1").arg(caminho);
    if (linha == m_ultimaBiblioteca)
        return;
    m_ultimaBiblioteca = linha;
    qCInfo(lcApp).noquote() << linha;
}

void TRegistroEstado::motorBanco(const QString& descricao)
{
    if (descricao == m_ultimoMotor)
        return;
    m_ultimoMotor = descricao;
    qCInfo(lcApp).noquote() << QStringLiteral("database engine: %1").arg(descricao);
}

void TRegistroEstado::conjuntoAnexo(const QString& descricao)
{
    if (descricao == m_ultimoConjunto)
        return;
    m_ultimoConjunto = descricao;
    qCInfo(lcApp).noquote() << QStringLiteral("attachment character set: %1").arg(descricao);
}

void TRegistroEstado::iniciado(const QString& periodo)
{
    qCInfo(lcApp).noquote() << QStringLiteral("started: %1").arg(periodo);
}

void TRegistroEstado::inicioFalhou(const QString& erro)
{
    falha("start-up failed", erro);
}

void TRegistroEstado::refreshFalhou(const QString& erro)
{
    falha("refresh failed", erro);
}

void TRegistroEstado::falha(const char* oque, const QString& erro)
{
    const QString texto = Registro::umaLinha(erro);
    ++m_falhas;
    if (m_falhas == 1)
        m_falhandoDesde = QDateTime::currentDateTime();
    // A repeat of the same error drops to debug level. Errors A, A, B, A give warning, debug,
    // warning, warning, and the count reaches 4.
    if (m_falhas == 1 || texto != m_ultimoErro)
        qCWarning(lcApp).noquote() << QStringLiteral("%1: %2").arg(QLatin1String(oque), texto);
    else
        qCDebug(lcApp).noquote()
            << QStringLiteral("%1 again (%2 in a row): %3").arg(QLatin1String(oque)).arg(m_falhas).arg(texto);
    m_ultimoErro = texto;
}

void TRegistroEstado::refreshConcluido(int setores)
{
    // Built before the reset below, which would lose the count. Two failed start-ups and then a
    // good refresh of 12 sectors log "first good refresh: 12 sectors, after 2 failed since" and
    // the time of the first failure.
    const QString depois = m_falhas > 0
        ? QStringLiteral(", after %1 failed since %2").arg(m_falhas).arg(hora(m_falhandoDesde))
        : QString();
    if (!m_primeiroBom)
        qCInfo(lcApp).noquote() << QStringLiteral("first good refresh: %1 sectors%2").arg(setores).arg(depois);
    else if (m_falhas > 0)
        qCInfo(lcApp).noquote() << QStringLiteral("refresh good again: %1 sectors%2").arg(setores).arg(depois);
    m_primeiroBom = true;
    m_falhas = 0;
    m_ultimoErro.clear();
}

// Called at every age update; a line is written just when the flag flips.
void TRegistroEstado::dadosAntigos(bool antigos, const QDateTime& lidosEm)
{
    if (antigos == m_antigos)
        return;
    m_antigos = antigos;
    if (antigos)
        qCWarning(lcApp).noquote() << (lidosEm.isValid()
                ? QStringLiteral("stale band on: the numbers on screen were read at %1").arg(hora(lidosEm))
                : QStringLiteral(
                    "stale band on: no numbers on screen yet, a refresh has never succeeded since start-up"));
    else
        qCInfo(lcApp).noquote() << QStringLiteral("stale band off");
}

void TRegistroEstado::avisosDoRefresh(const QStringList& avisos)
{
    if (avisos == m_avisosRefresh)
        return;
    // Logs what is new against the last list: after [A, B], a list of [B, C] logs C alone, and A
    // goes without a line.
    for (const QString& aviso : avisos)
        if (!m_avisosRefresh.contains(aviso))
            qCWarning(lcMotor).noquote() << Registro::umaLinha(aviso);
    // An empty list gets here only if the one before had warnings, as equal lists returned above.
    if (avisos.isEmpty())
        qCInfo(lcMotor) << "the refresh's warnings are gone";
    m_avisosRefresh = avisos;
}
