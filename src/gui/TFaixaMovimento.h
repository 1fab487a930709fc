#pragma once

#include "pages/TMovimentoResumo.h"

#include <QLabel>
#include <memory>

/// A sector page's own movement in the header band, beside the sector's name: its change since the shift
/// and since the previous working day, each with its arrow in the colour of better or worse (TMovimentoResumo
/// decided them). Hidden without a movement or a line for the sector.
class TFaixaMovimento : public QLabel
{
    Q_OBJECT
public:
    explicit TFaixaMovimento(QWidget* parent = nullptr);

    /// The line of sector `codigo` in `movimento` (none, or an empty code: hidden). `escuro`: on the dark blue
    /// band (else on the amber one).
    void mostrar(const std::shared_ptr<const TMovimentoResumo>& movimento, const QString& codigo, bool escuro);

    /// The band's text as rich text, the arrows coloured: what mostrar() puts on screen.
    static QString Html(const TMovimentoResumo& movimento, const TMovimentoLinha& linha, bool escuro);
};
