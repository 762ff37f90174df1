#pragma once
// A list header that paints itself: flat items divided by etched lines, each
// with an image from the header's image list, a bitmap and centred text. The
// grid family gives it the check images of its columns. A section's image
// and bitmap come from the model's header data (kHeaderImageRole,
// kHeaderBitmapRole); image index 0 shows no image.
#include <QHeaderView>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>

inline constexpr int kHeaderImageRole = Qt::UserRole + 1;   // int, into the image list
inline constexpr int kHeaderBitmapRole = Qt::UserRole + 2;  // QPixmap

// Where the parts of one item go inside its rectangle (already shrunk by
// the spacing at both ends). An empty rectangle: that part is not drawn.
struct HeaderItemLayout {
    QRect image;
    QRect bitmap;
    QRect text;
};
HeaderItemLayout LayoutHeaderItem(const QRect& rect, int spacing, const QSize& imageSize, int imageIndex,
                                  const QSize& bitmapSize, bool hasText);

class CXHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kSpacing = 6;  // between the parts and at the item's ends

    explicit CXHeaderCtrl(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    // The image list: every image the size of the first.
    void SetImageList(const QList<QPixmap>& images);
    QSize ImageSize() const { return m_ImageSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws image, bitmap and text; the width the text took.
    int DrawItem(QPainter& painter, const QRect& rect, int logicalIndex) const;

    QList<QPixmap> m_Images;
    QSize m_ImageSize{0, 0};
};
