import Nat "mo:base/Nat";

actor Counter {
  var count : Nat = 0;

  public func increment() : async Nat {
    count += 1;
    count
  };
}
