# Cycle the view on a key press.
var next_view = func {
    var n = getprop("/sim/current-view/view-number");
    setprop("/sim/current-view/view-number", n + 1);
};

setlistener("/sim/signals/fdm-initialized", func { print("ready"); });
