#pragma once

#include "TParametrosConexao.h"
#include "core/TErro.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TConexaoFb;
class TParametros;

/// An attachment that could not be made: the text the screen shows (which database, the server's
/// text, which settings to check), with the server's own text and codes.
class TErroConexao : public TErro
{
public:
    TErroConexao(QString texto, const TErro& causa)
        : TErro(std::move(texto))
        , m_causa(causa.falha())
    {
    }
    const QString& causa() const { return m_causa.texto; }
    TFalha falha() const override { return { texto(), m_causa.conexaoPerdida, m_causa.codigos }; }

private:
    TFalha m_causa;
};

/// From the settings to an open connection, the same for every mode: the database path, the password
/// entry that CHAVE chooses from the list beside the program, the client library in the program's
/// folder, the connect timeout. Each step throws TErro with what went wrong; --check runs them one by
/// one to report each, the other modes call abrir().
class TAberturaConexao
{
public:
    TAberturaConexao(const TParametros& configuracao, QString pastaPrograma);

    /// The password list read by parametros().
    QString arquivoSenhas() const;
    /// The client library file that carregarCliente() loads.
    QString arquivoCliente() const;

    /// The record to attach with; reads the password list when CHAVE chooses an entry. `avisos` receives
    /// what the list holds twice.
    TParametrosConexao parametros(QStringList* avisos = nullptr) const;
    /// Loads the client library (once per process).
    void carregarCliente() const;
    /// Attaches with `parametros`; throws TErroConexao.
    std::unique_ptr<TConexaoFb> conectar(const TParametrosConexao& parametros) const;

    struct TAberta
    {
        TParametrosConexao parametros;
        std::unique_ptr<TConexaoFb> conexao;
        /// The password list's warnings (an entry given twice).
        QStringList avisos;
    };
    /// Every step in order: the password, the client library (then `clienteCarregado` with its
    /// file), the attachment.
    TAberta abrir(const std::function<void(const QString& arquivoCliente)>& clienteCarregado = {}) const;

private:
    const TParametros& m_configuracao;
    QString m_pastaPrograma;
};
