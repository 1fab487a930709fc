#pragma once

#include "dashboard/TRelatorErros.h"

#include <QObject>
#include <QPointer>

class QMessageBox;
class QWidget;

/// The window's face of the error reporter: one box at a time, shown without blocking the timers; a
/// repeated message updates the box shown and says how often and since when; the box closes when the
/// reporter is cleared, and dismissing it by hand starts the count afresh.
class TCaixaErros : public QObject
{
    Q_OBJECT
public:
    TCaixaErros(TRelatorErros& erros, QWidget* janela);
    ~TCaixaErros() override;

    /// The box shown, if any (for tests and screenshots).
    QMessageBox* caixa() const;

private:
    void mostrar(TRelatorErros::Tipo tipo);

    TRelatorErros& m_erros;
    QWidget* m_janela;
    QPointer<QMessageBox> m_caixa;
};
