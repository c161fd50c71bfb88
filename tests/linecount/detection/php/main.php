<?hh // strict

function main(): void {
  $names = vec['Ann', 'Bob'];
  foreach ($names as $name) {
    echo "Hello, {$name}\n";
  }
}
