#pragma once

#include "TLumoImageCollection.h"

#include <QObject>
#include <memory>

/// An ordered list of PNG pictures, each with an action key, a caption and a contrast setting.
/// Owned by its QObject parent (the frames module); the list owns `Images`, and with it every item and
/// every item's picture.
class TLumoImageList : public QObject
{
    Q_OBJECT

public:
    explicit TLumoImageList(QObject* owner = nullptr);
    ~TLumoImageList() override;

    TLumoImageCollection& Images() { return *m_images; }
    const TLumoImageCollection& Images() const { return *m_images; }

    /// A nominal picture size, recorded only; nothing in this program reads it.
    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int Height() const { return m_height; }
    void SetHeight(int height) { m_height = height; }

private:
    std::unique_ptr<TLumoImageCollection> m_images = std::make_unique<TLumoImageCollection>();
    int m_width = 16;
    int m_height = 16;
};
