namespace Demo {
    open Microsoft.Quantum.Intrinsic;

    // Flips a qubit and measures it.
    operation Flip() : Result {
        use q = Qubit();
        X(q);
        return MResetZ(q);
    }

    function Double(x : Int) : Int { return 2 * x; }
}
