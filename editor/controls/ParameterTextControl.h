// What the view asks of every control that shows a parameter text, whatever control class carries
// it (the Vanta views' own text, TarnoEditor's variant of the kit's editable text): on each idle
// tick the view has the shown ones fetch their text again.
#pragma once

class ParameterTextControl {
public:
    // Fetches the text again; redraws and answers true only when it changed.
    virtual bool RefreshText() = 0;

protected:
    ~ParameterTextControl() = default;
};
