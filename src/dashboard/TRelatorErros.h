#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

/// The one place errors and warnings reach the user. It never stacks boxes: one report at a
/// time, shown without blocking the timers; a repeated message updates the box shown and says
/// how often and since when; `limpar()` closes it when the trouble is over. Without a window
/// (the headless export) reports go to standard error. Tests can intercept every report.
class TRelatorErros : public QObject
{
    Q_OBJECT
public:
    enum class Tipo { Erro, Aviso };
    using Interceptador = std::function<void(const QString& texto, Tipo tipo)>;

    explicit TRelatorErros(QWidget* janela);
    ~TRelatorErros() override;

    void reportar(const QString& texto, Tipo tipo = Tipo::Erro);
    void limpar();

    bool exibindo() const;
    QString textoAtual() const { return m_texto; }
    int repeticoes() const { return m_repeticoes; }
    /// The box shown, if any (for tests and screenshots).
    QMessageBox* caixa() const;
    void setInterceptador(Interceptador interceptador) { m_interceptador = std::move(interceptador); }

private:
    void atualizarCaixa(Tipo tipo);

    QWidget* m_janela = nullptr;
    QPointer<QMessageBox> m_caixa;
    Interceptador m_interceptador;
    QString m_texto;
    int m_repeticoes = 0;
    QDateTime m_desde;
};
