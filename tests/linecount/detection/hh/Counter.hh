<?hh
// A counter with a typed property.
final class Counter {
  private int $count = 0;

  public function increment(): int {
    $this->count++;
    return $this->count;
  }
}
