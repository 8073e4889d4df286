// A swatch of a foreground colour on a background colour: a sample text on a field, each in any
// colour a scheme can hold, grid colour or not. A colour of clNone shows the text area's own
// colour; with no colours set the swatch is empty.
#pragma once

#include <QWidget>
#include <optional>

#include "platform/Graphics.h"

namespace zolt {

class TColorSwatch : public QWidget {
  Q_OBJECT
 public:
  explicit TColorSwatch(QWidget* parent = nullptr);

  void SetColors(TColor foreground, TColor background);
  void Clear();

  // What the swatch shows; none while it is empty.
  std::optional<TColor> Foreground() const { return FForeground; }
  std::optional<TColor> Background() const { return FBackground; }

  QSize sizeHint() const override { return {120, 28}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<TColor> FForeground;
  std::optional<TColor> FBackground;
};

}  // namespace zolt
