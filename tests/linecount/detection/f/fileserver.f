set $dir=/tmp/fb
set $nfiles=1000

define fileset name=bigfileset,path=$dir,size=128k,entries=$nfiles,prealloc=80

define process name=filereader,instances=1
{
  thread name=readerthread,memsize=10m,instances=4
  {
    flowop openfile name=openfile1,filesetname=bigfileset,fd=1
    flowop readwholefile name=readfile1,fd=1
    flowop closefile name=closefile1,fd=1
  }
}

run 60
