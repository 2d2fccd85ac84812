// How a pane reports a change of one of its settings: made at once (a box ticked, a
// choice made), or still moving (a slider dragged, a number typed), when the art follows
// only once the control has rested.
#pragma once

enum class SettingChange { Made, Moving };
