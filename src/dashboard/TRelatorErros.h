#pragma once

#include "core/TErro.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>

/// The one place errors and warnings go. It keeps one report at a time: a repeated message counts how
/// often and since when, another one replaces it, `limpar()` ends it when the trouble is over. A face that
/// shows reports (the window's box) asks for them with `apresentarNaTela()` and follows `exibir`/`fechar`;
/// without one, reports go to standard error. Headless modes and tests can intercept every report.
class TRelatorErros : public QObject
{
    Q_OBJECT
public:
    enum class Tipo
    {
        Erro,
        Aviso
    };
    using Interceptador = std::function<void(const QString& texto, Tipo tipo)>;

    /// `publico`: the report as the web may give it to anyone (none: the text without its paths and names).
    void reportar(const QString& texto, Tipo tipo = Tipo::Erro, const QString& publico = QString());
    void limpar();
    /// Runs `passo`, a handler's work: what it throws is reported here, and never crosses the event loop.
    template<typename F> void protegido(F&& passo)
    {
        try {
            passo();
        } catch (const TErro& e) {
            reportar(e.texto());
        } catch (const std::exception& e) {
            reportar(QString::fromLocal8Bit(e.what()));
        }
    }
    /// The report shown was dismissed by hand: the count starts afresh.
    void dispensado();

    /// A face shows the reports from now on (signals `exibir` and `fechar`).
    void apresentarNaTela() { m_naTela = true; }
    bool exibindo() const { return !m_texto.isEmpty(); }
    QString textoAtual() const { return m_texto; }
    QString textoPublico() const { return m_publico; }
    int repeticoes() const { return m_repeticoes; }
    QDateTime desde() const { return m_desde; }
    void setInterceptador(Interceptador interceptador) { m_interceptador = std::move(interceptador); }

signals:
    /// Show the current report (text, count and since when are read from this object).
    void exibir(TRelatorErros::Tipo tipo);
    void fechar();

private:
    Interceptador m_interceptador;
    bool m_naTela = false;
    QString m_texto;
    QString m_publico;
    int m_repeticoes = 0;
    QDateTime m_desde;
};
