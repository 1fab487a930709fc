#pragma once

#include "TPNGObject.h"

#include <QObject>
#include <QString>

class TLumoImageCollection;

/// One entry of a TLumoImageList: a PNG picture with an action key, a caption and a contrast setting.
///
/// Only its collection creates an item (TLumoImageCollection::Add) and the collection owns it; the item owns
/// its picture, which exists from the item's creation (empty at first) to its release. A reference taken to
/// the picture is borrowed and must not outlive the item.
class TLumoImageItem : public QObject
{
    Q_OBJECT

public:
    ~TLumoImageItem() override;

    const QString& Action() const { return m_action; }
    /// Kept upper-cased by the Windows-1252 rules: accented letters too, and a character the code page
    /// has no capital for stays as it is.
    void SetAction(const QString& action);

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }

    TPNGObject& Image() { return m_image; }
    const TPNGObject& Image() const { return m_image; }
    /// Copies the content of the picture; the item never shares the caller's picture, so later changes
    /// to that picture, or its release, do not reach the item.
    void SetImage(const TPNGObject& image) { m_image.Assign(image); }

    /// Stored and copied; nothing in this program reads it.
    int DisableContrast() const { return m_disableContrast; }
    void SetDisableContrast(int valor) { m_disableContrast = valor; }

    /// Copies Action, Caption, DisableContrast and the picture's content from another TLumoImageItem.
    /// Any other source (or none) is ignored and leaves the item unchanged.
    void Assign(const QObject* origem);
    /// The item's Action; empty when none is set.
    QString GetDisplayName() const { return m_action; }

    TLumoImageCollection* Collection() const { return m_colecao; }
    int Index() const;

private:
    friend class TLumoImageCollection;
    explicit TLumoImageItem(TLumoImageCollection* colecao);

    TLumoImageCollection* m_colecao = nullptr;
    QString m_action;
    TPNGObject m_image;
    QString m_caption;
    int m_disableContrast = 0;
};
