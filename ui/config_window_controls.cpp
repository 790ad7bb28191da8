// The configuration dialog's controls and the members of the panel state they
// hold, one row each: the same table sets the controls from a state and reads
// the state back from them.

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <variant>

#include "ui/config_window.h"

namespace glimmora {

namespace {

// A control that holds one member as it is.
template <class Control, class Value>
struct Holds {
    Control* ConfigWindow::* control;
    Value ConfigPanelState::* member;
};

// A group of radio buttons whose button ids are the member's codes.
template <class Code>
struct ChoosesButton {
    QButtonGroup* ConfigWindow::* group;
    Code ConfigPanelState::* member;
};

// The order buttons: the code stays as stored (also outside 0..2) until the
// user picks an order, so the window keeps it beside the buttons.
struct ChoosesOrder {
    QButtonGroup* ConfigWindow::* group;
    int32_t ConfigWindow::* code;
    int32_t ConfigPanelState::* member;
};

// Two radio buttons for a yes and a no.
struct ChoosesOneOfTwo {
    QRadioButton* ConfigWindow::* yes;
    QRadioButton* ConfigWindow::* no;
    bool ConfigPanelState::* member;
};

// The effect list's check marks, one per effect.
struct ChecksEffects {
    QListWidget* ConfigWindow::* list;
    EffectChecks ConfigPanelState::* member;
};

void setControl(ConfigWindow& window, const ConfigPanelState& state,
                const Holds<QCheckBox, bool>& row) {
    (window.*row.control)->setChecked(state.*row.member);
}
bool readControl(const ConfigWindow& window, const Holds<QCheckBox, bool>& row) {
    return (window.*row.control)->isChecked();
}
template <class Control>
void setControl(ConfigWindow& window, const ConfigPanelState& state,
                const Holds<Control, int32_t>& row) {
    (window.*row.control)->setValue(state.*row.member);
}
template <class Control>
int32_t readControl(const ConfigWindow& window, const Holds<Control, int32_t>& row) {
    return (window.*row.control)->value();
}
template <class Code>
void setControl(ConfigWindow& window, const ConfigPanelState& state,
                const ChoosesButton<Code>& row) {
    (window.*row.group)->button(int(state.*row.member))->setChecked(true);
}
template <class Code>
Code readControl(const ConfigWindow& window, const ChoosesButton<Code>& row) {
    return Code((window.*row.group)->checkedId());
}
void setControl(ConfigWindow& window, const ConfigPanelState& state, const ChoosesOrder& row) {
    window.*row.code = state.*row.member;
    (window.*row.group)->button(int(checkedOrderButton(state.*row.member)))->setChecked(true);
}
int32_t readControl(const ConfigWindow& window, const ChoosesOrder& row) {
    return window.*row.code;
}
void setControl(ConfigWindow& window, const ConfigPanelState& state, const ChoosesOneOfTwo& row) {
    (window.*(state.*row.member ? row.yes : row.no))->setChecked(true);
}
bool readControl(const ConfigWindow& window, const ChoosesOneOfTwo& row) {
    return (window.*row.yes)->isChecked();
}
void setControl(ConfigWindow& window, const ConfigPanelState& state, const ChecksEffects& row) {
    QListWidget* list = window.*row.list;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState((state.*row.member)[size_t(i)] ? Qt::Checked : Qt::Unchecked);
}
EffectChecks readControl(const ConfigWindow& window, const ChecksEffects& row) {
    const QListWidget* list = window.*row.list;
    EffectChecks checks{};
    for (int i = 0; i < list->count(); ++i)
        checks[size_t(i)] = list->item(i)->checkState() == Qt::Checked;
    return checks;
}

}  // namespace

struct ConfigWindow::ControlRow {
    std::variant<Holds<QCheckBox, bool>, Holds<QSpinBox, int32_t>, Holds<QSlider, int32_t>,
                 ChoosesButton<SizeButton>, ChoosesButton<PlaceButton>, ChoosesOrder,
                 ChoosesOneOfTwo, ChecksEffects>
        binding;
};

// In the order the controls are set: the exit boxes' own rule (one of them
// stays checked) sees the state's values one by one, as a user would set them.
std::span<const ConfigWindow::ControlRow> ConfigWindow::controlRows() {
    using S = ConfigPanelState;
    using W = ConfigWindow;
    static const ControlRow rows[] = {
        {Holds<QSpinBox, int32_t>{&W::edSeconds_, &S::seconds}},
        {ChoosesOrder{&W::orderGroup_, &W::orderCode_, &S::orderCode}},
        {ChoosesButton<SizeButton>{&W::sizeGroup_, &S::size}},
        {ChoosesButton<PlaceButton>{&W::placeGroup_, &S::place}},
        {Holds<QCheckBox, bool>{&W::cbDesktop_, &S::desktopStart}},
        {ChecksEffects{&W::lbEffects_, &S::effects}},
        {Holds<QSlider, int32_t>{&W::tbEffectSpeed_, &S::effectSpeed}},
        {Holds<QCheckBox, bool>{&W::cbMute_, &S::mute}},
        {ChoosesOneOfTwo{&W::rbPlayMyOwn_, &W::rbPlayBuiltIn_, &S::useCustomPlaylist}},
        {Holds<QCheckBox, bool>{&W::cbLoop_, &S::loop}},
        {Holds<QCheckBox, bool>{&W::cbShuffle_, &S::shuffleMelody}},
        {Holds<QCheckBox, bool>{&W::cbPlayOneRandom_, &S::playOneRandom}},
        {Holds<QCheckBox, bool>{&W::cbExitMouseMove_, &S::exitMouseMove}},
        {Holds<QCheckBox, bool>{&W::cbExitMouseButton_, &S::exitMouseButton}},
        {Holds<QCheckBox, bool>{&W::cbExitKeyboard_, &S::exitKeyboard}},
        {Holds<QCheckBox, bool>{&W::cbExitEscape_, &S::exitEscape}},
        {Holds<QCheckBox, bool>{&W::cbDisableDualMonitor_, &S::disableDualMonitor}},
    };
    return rows;
}

void ConfigWindow::showState(const ConfigPanelState& state) {
    for (const ControlRow& row : controlRows())
        std::visit([&](const auto& binding) { setControl(*this, state, binding); }, row.binding);
    sizeChanged();
}

ConfigPanelState ConfigWindow::panelState() const {
    ConfigPanelState state;
    for (const ControlRow& row : controlRows())
        std::visit(
            [&](const auto& binding) { state.*binding.member = readControl(*this, binding); },
            row.binding);
    return state;
}

}  // namespace glimmora
