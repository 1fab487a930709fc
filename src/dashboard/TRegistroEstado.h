#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TParametros;

/// What the dashboard writes to its log (categories of log/Registro.h): the start-up, then only
/// changes of state, so that a screen that runs for months leaves a log one can read. A failure is
/// logged when it starts or when its text changes; its repeats go to debug level, and the recovery
/// says how many refreshes failed since when.
///
/// Never given a password: the settings' PATH and CHAVE and file names only.
class TRegistroEstado
{
public:
    /// Once per process: version, mode and settings file.
    void inicio(const QString& modo, const QString& arquivoConfiguracao);
    /// After each reading of the settings file: the database, the password entry, each warning.
    /// A start-up that is tried again on the same settings logs them once.
    void configuracao(const TParametros& parametros, const QString& arquivoSenhas);
    /// The client library loaded, with the file its link points to.
    void bibliotecaCliente(const QString& caminho);
    /// The database engine attached to: its version and the type binds asked of it.
    void motorBanco(const QString& descricao);
    /// The attachment's character set and why (TConexaoFb::descricaoConjunto); logged when it changes.
    void conjuntoAnexo(const QString& descricao);
    /// Start-up done: the server's date was read.
    void iniciado(const QString& periodo);
    void inicioFalhou(const QString& erro);
    void refreshConcluido(int setores);
    /// What a good refresh warns of (a trace file that could not be written): each text logged when it
    /// first comes, not at every refresh, and the end of them said once.
    void avisosDoRefresh(const QStringList& avisos);
    void refreshFalhou(const QString& erro);
    /// The stale band, as the window shows it; logged when it turns on or off.
    void dadosAntigos(bool antigos, const QDateTime& lidosEm);

private:
    void falha(const char* oque, const QString& erro);

    bool m_inicioRegistrado = false;
    QStringList m_ultimaConfiguracao;
    QString m_ultimaBiblioteca;
    QString m_ultimoMotor;
    QString m_ultimoConjunto;
    bool m_primeiroBom = false;
    bool m_antigos = false;
    int m_falhas = 0;
    QString m_ultimoErro;
    QStringList m_avisosRefresh;
    QDateTime m_falhandoDesde;
};
