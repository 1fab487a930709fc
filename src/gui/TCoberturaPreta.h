#pragma once

#include <QWidget>

/// A black sheet over the whole of a window, shown while the screen is off: a monitor that cannot be put to
/// sleep then shows no still picture. It stays above its siblings when one of them is raised or added (the
/// progress overlay is raised at every refresh, and refreshes go on at night).
class TCoberturaPreta : public QWidget
{
    Q_OBJECT
public:
    /// A child of `janela`, hidden until shown.
    explicit TCoberturaPreta(QWidget& janela);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void vigiar(QObject* irmao);
};
