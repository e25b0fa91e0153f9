// The diagram of one integrated circuit on a world-coordinate paint box: a
// blue body captioned "Input", "Output" and "IC", input pins on the left and
// output pins on the right, each a line ending in a small circle and
// labelled with its name and logic level. Positions, line widths and circle
// radii follow the zoom; label offsets and the body's border do not.
#pragma once

#include "components/PBBase.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace PPaintBoxChip {

/// One pin of the chip (not the expression engine's variable record).
struct SignalRec
{
    std::string Name;
    bool Level = false;       // shown as LevelText[Level]
    int32_t X = 0;            // world X of the pin's outer end
    int32_t Y = 0;            // world Y of the pin; pins are horizontal
    bool Highlighted = false; // drawn white instead of grey
};

/// The chip; BodyTop is the larger Y, pin 0 of each side is the lowest.
struct ICRec
{
    int32_t BodyLeft = 0, BodyTop = 0, BodyRight = 0, BodyBottom = 0;
    int32_t InputCount = 0;
    std::vector<SignalRec> InputPins;
    int32_t OutputCount = 0;
    std::vector<SignalRec> OutputPins;
};

/// The chip shown by every chip diagram.
extern ICRec Chip;
/// The texts of the two logic levels: "0" and "1".
extern const std::array<std::string, 2> LevelText;

} // namespace PPaintBoxChip

class TPPaintBoxChip : public TPBBase
{
    Q_OBJECT

public:
    /// \brief A paint box showing a chip of 16 inputs and 12 outputs.
    explicit TPPaintBoxChip(QWidget *parent = nullptr);
    /// \brief Empties the pin arrays of the shared chip.
    ~TPPaintBoxChip() override;

    /// \brief Fills the shared chip with that many pins and sets the view for it.
    void InitChip(int32_t InputCount, int32_t OutputCount);

protected:
    /// \brief The background, the pins with their labels, then the body.
    void Paint() override;
};
