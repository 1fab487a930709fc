#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <map>
#include <optional>
#include <vector>

/// Every screen a serving instance knows: the browsers that poll its page (named by the page's `?tela=`,
/// else by their address) and the window instances named in the settings, whose state it polls. For each, the
/// last contact and what it showed then. A screen not heard from for two refresh intervals is silent (red on
/// the fleet page); one whose own numbers are old is stale (amber). Times are on the web's monotonic clock.
class TFrota
{
public:
    enum class Tipo
    {
        Navegador,
        Janela
    };
    enum class Situacao
    {
        Ok,
        DadosAntigos,
        SemContato
    };
    /// What a screen showed at its last contact.
    struct Vista
    {
        QString setor; ///< the sector's code; "RESUMO" for the factory's summary; empty: nothing yet
        int tela = 0; ///< screenful shown, from 1
        int telas = 0;
        bool pausado = false;
        qint64 idadeDadosMs = -1; ///< how old its numbers were then; -1: none yet
        bool dadosAntigos = false;
        QString versao;
    };
    struct Tela
    {
        QString nome;
        Tipo tipo = Tipo::Navegador;
        QString endereco;
        std::optional<qint64> contatoMs;
        QDateTime contatoEm;
        Vista vista;
        QString erro; ///< why the last poll of an instance failed
    };

    /// Browsers kept at most; the one heard from longest ago gives way.
    static constexpr int maximoNavegadores = 200;
    /// The longest name a browser gives itself that is kept.
    static constexpr int maximoNome = 40;

    explicit TFrota(qint64 inicioMs);

    void declararJanela(const QString& nome, const QString& endereco);
    void contatoNavegador(const QString& nome, const QString& endereco, const Vista& vista, qint64 agoraMs);
    void respostaJanela(const QString& nome, const Vista& vista, qint64 agoraMs);
    void falhaJanela(const QString& nome, const QString& erro);

    /// What an instance's /api/estado.json says it shows.
    static Vista vistaDoEstado(const QJsonObject& estado);

    /// Silent past two intervals since its last contact (since the start for one never heard from).
    Situacao situacao(const Tela& t, qint64 agoraMs, qint64 intervaloMs) const;
    static const char* nomeSituacao(Situacao s);

    const std::vector<Tela>& telas() const { return m_telas; }
    std::map<Situacao, int> contagem(qint64 agoraMs, qint64 intervaloMs) const;
    QByteArray json(qint64 agoraMs, qint64 intervaloMs) const;
    /// The fleet page: a table, one line per screen, refreshed by the browser every interval.
    QByteArray html(qint64 agoraMs, qint64 intervaloMs) const;

private:
    Tela* achar(const QString& nome, Tipo tipo);

    qint64 m_inicioMs;
    std::vector<Tela> m_telas;
};
