#pragma once

#include "dashboard/TRelatorErros.h"

#include <QObject>
#include <QPointer>

class QMessageBox;
class QWidget;

/// The window's face of the error reporter: one box at a time, shown without blocking the timers; a
/// repeated message updates the box shown and says how often and since when; the box closes when the
/// reporter is cleared, and dismissing it by hand starts the count afresh. While the screen is off the box,
/// a window of its own above the black cover, is hidden; messages then only change its text.
class TCaixaErros : public QObject
{
    Q_OBJECT
public:
    TCaixaErros(TRelatorErros& erros, QWidget* janela);
    ~TCaixaErros() override;

    /// The box shown, if any (for tests and screenshots).
    QMessageBox* caixa() const;

    /// Hides the box while the screen is off; shows it again when it comes on, if the reporter still has a message.
    void definirTelaLigada(bool ligada);

private:
    void mostrar(TRelatorErros::Tipo tipo);

    TRelatorErros& m_erros;
    QWidget* m_janela;
    QPointer<QMessageBox> m_caixa;
    bool m_telaLigada = true;
};
