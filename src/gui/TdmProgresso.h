#pragma once

#include "TLumoImageList.h"

#include <QObject>
#include <QString>

/// The frames module: `listaProg` holds the 101 progress frames (item k shows k percent, Width and Height 300),
/// `fundoBranco` one plain white picture (no part of the program reads it).
///
/// The pictures travel inside the program as Qt resources. Creating a module loads and checks every PNG file
/// (a few milliseconds) but decodes none: a frame's pixels are decoded the first time it is drawn. Releasing
/// the module releases both lists and every picture; references taken to them are borrowed.
class TdmProgresso : public QObject
{
    Q_OBJECT

public:
    /// The folder of the frames inside the program's resources.
    static QString pastaRecursos();

    /// Loads the frames of the program's resources. A picture that is missing or damaged throws TErro.
    explicit TdmProgresso(QObject* owner = nullptr);
    /// Loads the frames of another folder laid out as the resources are:
    /// frames/progresso_000.png to frames/progresso_100.png and fundo_branco.png.
    explicit TdmProgresso(const QString& pasta, QObject* owner = nullptr);
    ~TdmProgresso() override;

    TLumoImageList* listaProg() const { return m_listaProg; }
    TLumoImageList* fundoBranco() const { return m_fundoBranco; }

private:
    // Children of the module: released with it.
    TLumoImageList* m_listaProg = nullptr;
    TLumoImageList* m_fundoBranco = nullptr;
};
