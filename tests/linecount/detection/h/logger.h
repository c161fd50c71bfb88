// logger.h
#ifndef LOGGER_H
#define LOGGER_H

#include <string>

class Logger {
public:
  explicit Logger(std::string name);
  // Virtual, so deleting a derived object through a Logger pointer runs its destructor.
  virtual ~Logger() = default;
  void Write(const std::string& line);

private:
  std::string name_;
};

#endif
