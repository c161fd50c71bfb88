uses java.util.ArrayList

class Greeter {
  var _names : ArrayList<String>

  function greet(name : String) : String {
    return "Hello, ${name}"
  }
}
