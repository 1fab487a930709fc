#pragma once

#include "core/TDataHora.h"
#include "core/TFalha.h"
#include "dashboard/TOpcoesPrograma.h"
#include "engine/TParametrosConexao.h"

#include <QString>
#include <memory>
#include <optional>

class TConexaoFb;
class TParametros;
class TRegistroEstado;

/// The dashboard's start-up, step by step: the settings file, the connection they describe, and the server's
/// date. Each step throws TErro; `descartar()` lets go of what a start-up that failed had made. The first
/// start-up takes the file as read at construction (the web server starts before the database); each later
/// try reads it again, so that a corrected file is taken without a restart.
class TInicioPainel
{
public:
    TInicioPainel(const TOpcoesPrograma& opcoes, TRegistroEstado& registro);
    ~TInicioPainel();
    Q_DISABLE_COPY_MOVE(TInicioPainel)

    /// The settings as last read (at construction, before the first start-up).
    const TParametros& configuracao() const { return *m_configuracao; }
    /// Read at construction and not yet used by a start-up.
    bool configuracaoNova() const { return m_configuracaoNova; }
    bool iniciado() const { return m_iniciado; }
    /// The record the engine attaches with; only between conectar() and descartar().
    const TParametrosConexao& parametrosConexao() const { return *m_parametrosConexao; }

    void lerConfiguracao();
    void conectar();
    /// The server's date (whole days). From here on the engine reads on its own connection, so the
    /// start-up's goes: an idle attachment would only hold a place on the factory's server (and go stale
    /// when the server restarts).
    TDataHora lerDataServidor();
    void concluir() { m_iniciado = true; }
    void descartar();

    /// The settings' warnings as one text.
    QString avisos() const;
    /// A failure's text with what it means, in the screen's words.
    QString explicar(const TFalha& falha) const;
    static QString explicarEmPublico(const TFalha& falha);
    /// Seconds of a setting as milliseconds of the clock in use (capped like the settings).
    qint64 intervaloMs(int segundos) const;

private:
    const TOpcoesPrograma& m_opcoes;
    TRegistroEstado& m_registro;
    std::unique_ptr<TParametros> m_configuracao;
    bool m_configuracaoNova = true;
    bool m_iniciado = false;
    std::optional<TParametrosConexao> m_parametrosConexao;
    std::unique_ptr<TConexaoFb> m_sqlCon;
};
