{exec} = require 'child_process'

task 'build', 'compile the sources', ->
  exec 'coffee --compile --output lib/ src/', (err) ->
    throw err if err
    console.log 'built'
