object Main {
  // Sums the numbers given.
  def main(args: Array[String]): Unit = {
    val total = args.map(_.toInt).sum
    println(s"total: $total")
  }
}
