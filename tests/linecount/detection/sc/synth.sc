// A simple sine synth.
s.boot;

SynthDef(\beep, { |freq = 440, amp = 0.2|
    var sig = SinOsc.ar(freq) * amp * EnvGen.kr(Env.perc, doneAction: 2);
    Out.ar(0, sig ! 2);
}).add;

~beep = Synth(\beep, [\freq, 660]);
