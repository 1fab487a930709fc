#pragma once

#include "dashboard/TRelatorErros.h"

#include <QObject>

class TFaixaAvisos;

/// The window's face of the error reporter: the notices' band under the grid (TFaixaAvisos) shows one report at
/// a time, in large type, and never over a number; a repeated message updates the text shown and says how often
/// and since when; the notice ends when the reporter is cleared, and dismissing it by hand (Enter) starts the
/// count afresh. It holds no timer of the window's: refreshes and pages go on while it shows.
class TCaixaErros : public QObject
{
    Q_OBJECT
public:
    TCaixaErros(TRelatorErros& erros, TFaixaAvisos& faixa);

    bool exibindo() const;
    /// The whole text shown: the report, and how often and since when when it came more than once.
    QString texto() const;
    TRelatorErros::Tipo tipo() const { return m_tipo; }
    /// A person closes the notice.
    void dispensar();

private:
    void mostrar(TRelatorErros::Tipo tipo);

    TRelatorErros& m_erros;
    TFaixaAvisos& m_faixa;
    TRelatorErros::Tipo m_tipo = TRelatorErros::Tipo::Erro;
};
