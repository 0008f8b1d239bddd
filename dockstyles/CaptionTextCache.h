// The captions a style painter has shown, each elided to the width it was
// shown in and laid out once: repainting a tab or a caption (a hover moving
// from tab to tab, a scroll) draws the kept layout instead of measuring,
// eliding and shaping the text again. An entry is kept by text, font, width
// and the resolution of the device painted on, so a rename, a font change or
// another DPI finds (or makes) its own entry and never shows a stale one.
#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QPainter;
class QRect;

class TZRKCaptionTextCache {
 public:
  struct TShown {
    QString Elided;
    QStaticText Layout;
    int Advance = 0;   // the elided text's width
    qreal Height = 0;  // ascent + descent of the font
    qreal Ascent = 0;
  };

  // The text as shown in `width` pixels with the painter's font on its device.
  const TShown& Get(const QPainter& p, const QString& text, int width);
  // Draws the text left-aligned and centred vertically in `r` in the
  // painter's pen, elided to the rectangle's width.
  void Draw(QPainter& p, const QRect& r, const QString& text);
  int Size() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }

 private:
  struct TKey {
    QString Text;
    QFont Font;
    int Width = 0;
    int Dpi = 0;
    bool operator==(const TKey& o) const {
      return Width == o.Width && Dpi == o.Dpi && Text == o.Text && Font == o.Font;
    }
  };
  friend size_t qHash(const TKey& k, size_t seed) {
    return qHashMulti(seed, k.Text, k.Font, k.Width, k.Dpi);
  }

  // A site shows some hundred captions at most; beyond this many entries
  // (renames, resizes) the cache starts afresh rather than growing.
  static constexpr int kMaxEntries = 1024;
  QHash<TKey, TShown> FItems;
};
