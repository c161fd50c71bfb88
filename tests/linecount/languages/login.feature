# "Gherkin" 10 lines 6 code 3 comments 1 blanks
Feature: Login
  # an indented comment
  Scenario: a user logs in # is part of the title
    Given a page with
      """
      # not a comment
      """

    # last comment
